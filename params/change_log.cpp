#include "params/change_log.h"

#include "params/packet_format_error.h"

#include <algorithm>
#include <numeric>

namespace tcerj {
namespace {

// previous[i] = storage index of the version record i replaces, or npos.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

std::vector<std::size_t> predecessors(std::size_t count,
                                      const std::vector<std::uint32_t>& changeLog) {
    if (changeLog.size() % 3 != 0)
        throw PacketFormatError("a lista de alterações (CHANGE_LOG) está incompleta");
    std::vector<std::size_t> previous(count, kNone);
    for (std::size_t i = 0; i < changeLog.size(); i += 3) {
        const auto record = changeLog[i];
        const auto prior = changeLog[i + 1];
        const auto action = changeLog[i + 2];
        if (record == 0 || record > count || prior > count)
            throw PacketFormatError("a lista de alterações (CHANGE_LOG) cita o registro " +
                                    std::to_string(record == 0 || record > count ? record : prior) +
                                    ", que não existe");
        if ((action & kRecordModified) && prior != 0 && prior != record)
            previous[record - 1] = prior - 1;
    }
    return previous;
}

} // namespace

std::vector<std::vector<Cell>> currentRows(std::vector<StoredRecord> records,
                                           const std::vector<std::uint32_t>& changeLog) {
    const std::size_t n = records.size();
    const auto previous = predecessors(n, changeLog);

    // Unchanged fields take the value of the replaced version. Records are done in storage
    // order, so an earlier predecessor is already complete; a later one (not written by
    // the layer, but possible in a damaged file) is walked with a step limit.
    for (std::size_t r = 0; r < n; ++r) {
        auto& rec = records[r];
        for (std::size_t f = 0; f < rec.unchanged.size() && f < rec.cells.size(); ++f) {
            if (!rec.unchanged[f])
                continue;
            rec.cells[f].reset();
            std::size_t p = previous[r];
            for (std::size_t steps = 0; p != kNone && steps < n; ++steps) {
                const auto& prior = records[p];
                const bool priorUnchanged =
                    p > r && f < prior.unchanged.size() && prior.unchanged[f];
                if (!priorUnchanged) {
                    if (f < prior.cells.size())
                        rec.cells[f] = prior.cells[f];
                    break;
                }
                p = previous[p];
            }
        }
    }

    // First version of each chain, for the position.
    auto chainStart = [&](std::size_t r) {
        std::size_t first = r;
        for (std::size_t steps = 0; previous[first] != kNone && steps < n; ++steps)
            first = previous[first];
        return first;
    };
    std::vector<std::pair<std::size_t, std::size_t>> live; // (position, record)
    for (std::size_t r = 0; r < n; ++r)
        if (!(records[r].status & (kRecordSuperseded | kRecordDeleted)))
            live.emplace_back(chainStart(r), r);
    std::stable_sort(live.begin(), live.end());

    std::vector<std::vector<Cell>> rows;
    rows.reserve(live.size());
    for (const auto& [position, r] : live)
        rows.push_back(std::move(records[r].cells));
    return rows;
}

} // namespace tcerj
