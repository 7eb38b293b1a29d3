// A court parameter table as the court's files hold it (ANO, CODIGO, DESCRICAO, TIPO), one
// row per list of values in that order, for the tests of whatever reads those files.
#pragma once

#include "params/datapacket.h"

#include <string>
#include <vector>

namespace tcerj::test {

inline DataPacket courtTablePacket(const std::vector<std::vector<std::string>>& rows) {
    DataPacket packet({stringField("ANO", 4), stringField("CODIGO", 30),
                       stringField("DESCRICAO", 255), stringField("TIPO", 1)});
    for (const auto& values : rows) {
        const auto row = packet.appendRow();
        for (std::size_t field = 0; field < values.size(); ++field)
            packet.setValue(row, field, Cell(values[field]));
    }
    return packet;
}

} // namespace tcerj::test
