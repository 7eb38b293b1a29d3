/*
 * Pulls formula results out of an .xls file's raw bytes. CompoundFile finds the Workbook (or Book)
 * stream inside the compound document. xlsFormulaCells walks the workbook globals for one
 * BOUNDSHEET per sheet, and readSheetFormulas walks each sheet's records for FORMULA cells, taking
 * a text result from the STRING record that follows. Every failed bounds check throws Truncated or
 * std::out_of_range. xlsFormulaCells catches both and returns the sheets gathered up to that
 * point.
 */
#include "params/xls_formulas.h"

#include "common/cp1252.h"
#include "common/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace tcerj {
namespace {

// A read past the end of what the file holds: the walk stops there.
struct Truncated {};

std::uint32_t u32At(std::string_view b, std::size_t at) {
    // The second test catches at + 4 wrapping around for offsets near the size_t maximum.
    if (at + 4 > b.size() || at + 4 < at)
        throw Truncated{};
    std::uint32_t v = 0;
    // Little-endian: bytes are taken from the last down to the first, so 01 02 03 04 reads as
    // 0x04030201.
    for (std::size_t i = 4; i-- > 0;)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

std::uint16_t u16At(std::string_view b, std::size_t at) {
    if (at + 2 > b.size() || at + 2 < at)
        throw Truncated{};
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;

// The compound document the .xls format is stored in: sectors, the allocation table and
// the directory, enough to take one stream out of it.
class CompoundFile {
public:
    explicit CompoundFile(std::string_view bytes) : bytes_(bytes) {
        const std::uint16_t shift = u16At(bytes_, 0x1E);
        const std::uint16_t miniShift = u16At(bytes_, 0x20);
        // The shift must give sectors of 128 to 65536 bytes, with mini sectors no larger. Anything
        // else is handled like a truncated file.
        if (shift < 7 || shift > 16 || miniShift > shift)
            throw Truncated{};
        sectorSize_ = std::size_t{1} << shift;
        miniSectorSize_ = std::size_t{1} << miniShift;
        miniCutoff_ = u32At(bytes_, 0x38);
        readAllocationTable();
        readMiniAllocationTable();
    }

    // The named stream of the root storage (names compared as ASCII, any case); empty when
    // there is none.
    std::string stream(std::string_view wanted) const {
        // The directory is an ordinary chain whose first sector the header gives. Each 128-byte
        // entry holds a type, a start sector and a size.
        const std::string directory = chain(u32At(bytes_, 0x30), table_, sectorSize_, nullptr);
        std::string root;
        for (std::size_t at = 0; at + 128 <= directory.size(); at += 128) {
            const std::string_view entry(directory.data() + at, 128);
            const std::uint8_t type = static_cast<std::uint8_t>(entry[0x42]);
            const std::uint32_t start = u32At(entry, 0x74);
            const std::uint32_t size = u32At(entry, 0x78);
            // The root entry's chain is the mini stream, cut to its recorded size, and small
            // streams are read out of it. The root must therefore come before them in the
            // directory. Otherwise their read finds an empty container and stops as Truncated.
            if (type == 5) {
                root = chain(start, table_, sectorSize_, nullptr);
                root.resize(std::min<std::size_t>(root.size(), size));
                continue;
            }
            if (type != 2 || !sameName(entry, wanted))
                continue;
            std::string data = size < miniCutoff_ ? chain(start, miniTable_, miniSectorSize_, &root)
                                                  : chain(start, table_, sectorSize_, nullptr);
            data.resize(std::min<std::size_t>(data.size(), size));
            return data;
        }
        return {};
    }

private:
    static bool sameName(std::string_view entry, std::string_view wanted) {
        const std::size_t length = u16At(entry, 0x40);
        // The stored length counts bytes of UTF-16, terminator included, so "Workbook" needs (8 +
        // 1) * 2 = 18.
        if (length != (wanted.size() + 1) * 2)
            return false;
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            const char c = entry[i * 2];
            // Only the low byte of each UTF-16 unit is compared, and the high byte must be zero.
            // OR-ing 0x20 makes ASCII letters match in either case.
            if (entry[i * 2 + 1] != 0 || (c | 0x20) != (wanted[i] | 0x20))
                return false;
        }
        return true;
    }

    std::string_view sector(std::uint32_t index) const {
        // The header fills the first sector-sized block, so sector n starts one sector later. With
        // 512-byte sectors, sector 0 begins at byte 512.
        const std::size_t at = (std::size_t{index} + 1) * sectorSize_;
        if (at + sectorSize_ > bytes_.size())
            throw Truncated{};
        return bytes_.substr(at, sectorSize_);
    }

    // The bytes of a chain; mini sectors are read out of the mini stream (container).
    std::string chain(std::uint32_t start, const std::vector<std::uint32_t>& table,
                      std::size_t size, const std::string* container) const {
        std::string out;
        std::size_t steps = 0;
        for (std::uint32_t s = start; s != kEndOfChain && s != kFreeSector; s = table.at(s)) {
            // A chain cannot have more links than the table has entries, so more steps than that
            // means a loop in a damaged file.
            if (++steps > table.size() || s >= table.size())
                throw Truncated{};
            if (container) {
                const std::size_t at = std::size_t{s} * size;
                if (at + size > container->size())
                    throw Truncated{};
                out.append(*container, at, size);
            } else {
                out.append(sector(s));
            }
        }
        return out;
    }

    void readAllocationTable() {
        std::vector<std::uint32_t> sectors;
        // The header itself lists the first 109 sectors of the allocation table; free slots are
        // skipped.
        for (std::size_t i = 0; i < 109; ++i) {
            const std::uint32_t s = u32At(bytes_, 0x4C + i * 4);
            if (s != kFreeSector)
                sectors.push_back(s);
        }
        std::uint32_t next = u32At(bytes_, 0x44);
        // A count past what the file can hold (a loop in a damaged file) stops at its size.
        std::size_t count = std::min<std::size_t>(u32At(bytes_, 0x48), bytes_.size() / sectorSize_);
        // Further lists form their own chain. Every entry of a block but the last names a table
        // sector, and the last names the next block. Values from kEndOfChain - 2 upward end the
        // walk.
        for (; count > 0 && next < kEndOfChain - 2; --count) {
            const std::string_view block = sector(next);
            const std::size_t entries = sectorSize_ / 4 - 1;
            for (std::size_t i = 0; i < entries; ++i) {
                const std::uint32_t s = u32At(block, i * 4);
                if (s != kFreeSector)
                    sectors.push_back(s);
            }
            next = u32At(block, entries * 4);
        }
        // Each listed sector holds sectorSize / 4 entries, appended in order, so the table's index
        // is the sector number.
        for (const std::uint32_t s : sectors) {
            const std::string_view block = sector(s);
            for (std::size_t i = 0; i < sectorSize_ / 4; ++i)
                table_.push_back(u32At(block, i * 4));
        }
    }

    void readMiniAllocationTable() {
        const std::uint32_t start = u32At(bytes_, 0x3C);
        // A start at or above kEndOfChain - 2 means there is no mini table; only full-sector
        // streams can then be read.
        if (start >= kEndOfChain - 2)
            return;
        const std::string data = chain(start, table_, sectorSize_, nullptr);
        for (std::size_t i = 0; i + 4 <= data.size(); i += 4)
            miniTable_.push_back(u32At(data, i));
    }

    std::string_view bytes_;
    std::size_t sectorSize_ = 512;
    std::size_t miniSectorSize_ = 64;
    std::uint32_t miniCutoff_ = 4096;
    std::vector<std::uint32_t> table_;
    std::vector<std::uint32_t> miniTable_;
};

// A BIFF8 unicode string: the characters after the option byte, one or two bytes each.
std::string biffText(std::string_view data, std::size_t at, std::size_t count) {
    const bool wide = (static_cast<unsigned char>(data.at(at)) & 0x01) != 0;
    ++at;
    if (wide) {
        std::u32string chars;
        // Each two-byte unit becomes one code point. The loop stops at the end of the data instead
        // of reading past it.
        for (std::size_t i = 0; i < count && at + 2 * i + 1 < data.size(); ++i)
            chars.push_back(u16At(data, at + 2 * i));
        return utf8::encode(chars);
    }
    return cp1252::toUtf8(data.substr(at, std::min(count, data.size() - at)));
}

constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kFormula = 0x0006;
constexpr std::uint16_t kString = 0x0207;

struct Record {
    std::uint16_t type = 0;
    std::string_view data;
    std::size_t next = 0;
};

Record recordAt(std::string_view stream, std::size_t at) {
    const std::uint16_t type = u16At(stream, at);
    const std::uint16_t length = u16At(stream, at + 2);
    // A record is a two-byte type and a two-byte length followed by that many bytes; next is where
    // the following record starts.
    if (at + 4 + length > stream.size())
        throw Truncated{};
    return {type, stream.substr(at + 4, length), at + 4 + length};
}

void readSheetFormulas(std::string_view stream, std::size_t at, XlsFormulaSheet& sheet) {
    // Points at the last formula whose text waits for a STRING record. It is cleared before any
    // later push_back, so a reallocation of sheet.cells never leaves it dangling.
    XlsFormulaCell* awaitingText = nullptr;
    for (std::size_t records = 0; at < stream.size() && records < 10'000'000; ++records) {
        const Record r = recordAt(stream, at);
        at = r.next;
        if (r.type == kEof)
            return;
        if (r.type == kString && awaitingText) {
            const std::size_t count = u16At(r.data, 0);
            awaitingText->cached = WorkbookCell::ofText(biffText(r.data, 2, count));
            awaitingText = nullptr;
            continue;
        }
        awaitingText = nullptr;
        if (r.type != kFormula || r.data.size() < 14)
            continue;
        XlsFormulaCell cell;
        cell.row = std::size_t{u16At(r.data, 0)} + 1;
        cell.column = std::size_t{u16At(r.data, 2)} + 1;
        // The 8 result bytes hold a double unless their last two bytes are 0xFFFF. In that case
        // the first byte gives the kind, and for kind 1, a boolean, the third byte gives its
        // value.
        const std::string_view result = r.data.substr(6, 8);
        if (u16At(result, 6) != 0xFFFF) {
            double value = 0;
            std::memcpy(&value, result.data(), sizeof value);
            cell.cached = WorkbookCell::ofNumber(value);
        } else if (result[0] == 1) {
            cell.cached = WorkbookCell::ofNumber(result[2] != 0 ? 1 : 0);
        }
        // 0: a text that the next STRING record holds; 2: an error; 3: an empty text.
        sheet.cells.push_back(cell);
        if (result[0] == 0 && u16At(result, 6) == 0xFFFF)
            awaitingText = &sheet.cells.back();
    }
}

} // namespace

std::vector<XlsFormulaSheet> xlsFormulaCells(std::string_view fileBytes) {
    std::vector<XlsFormulaSheet> sheets;
    try {
        const CompoundFile file(fileBytes);
        std::string stream = file.stream("Workbook");
        if (stream.empty())
            stream = file.stream("Book");
        std::vector<std::size_t> offsets;
        // The workbook globals come first: one BOUNDSHEET for each sheet, in tab order.
        for (std::size_t at = 0; at < stream.size();) {
            const Record r = recordAt(stream, at);
            at = r.next;
            if (r.type == kEof)
                break;
            if (r.type != kBoundSheet || r.data.size() < 8)
                continue;
            XlsFormulaSheet sheet;
            // The byte at 5 is 0 for a worksheet. The name length is the byte at 6, with the text
            // from 7, and the first four bytes give the offset of the sheet's BOF in the stream.
            sheet.worksheet = static_cast<unsigned char>(r.data[5]) == 0;
            sheet.name = biffText(r.data, 7, static_cast<unsigned char>(r.data[6]));
            offsets.push_back(u32At(r.data, 0));
            sheets.push_back(std::move(sheet));
        }
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            // A sheet whose offset does not land on a BOF record keeps no formula cells.
            if (offsets[i] >= stream.size() || recordAt(stream, offsets[i]).type != kBof)
                continue;
            readSheetFormulas(stream, offsets[i], sheets[i]);
        }
    } catch (const Truncated&) {
    } catch (const std::out_of_range&) {
    }
    return sheets;
}

} // namespace tcerj
