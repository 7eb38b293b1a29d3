// Helpers shared by the budget writers' tests: the court's item tables written into the
// fixture's definitions folder, the lines of a written file and the golden comparison.
#pragma once

#include "golden_support.h"
#include "params/datapacket_io.h"
#include "sigfis_fixture_support.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace tcerj::test {

struct ItemRow {
    const char* ano;
    const char* codigo;
    const char* tipo;
};

// An item table (ESP_RECEITA / ESP_DESPESA) with the court's fields.
inline void saveItemTable(const std::filesystem::path& file, std::initializer_list<ItemRow> rows) {
    DataPacket packet({stringField("ANO", 4), stringField("CODIGO", 30),
                       stringField("DESCRICAO", 255), stringField("TIPO", 1)});
    for (const auto& r : rows) {
        const auto i = packet.appendRow();
        packet.setValue(i, "ANO", Cell(std::string(r.ano)));
        packet.setValue(i, "CODIGO", Cell(std::string(r.codigo)));
        packet.setValue(i, "DESCRICAO", Cell(std::string("ITEM ") + r.codigo));
        packet.setValue(i, "TIPO", Cell(std::string(r.tipo)));
    }
    saveDataPacketFile(packet, file);
}

// The file's lines, each without its CR LF; a last piece after the final CR LF is kept so
// that a missing line end shows.
inline std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

// A second entity, whose rows no file of entity 1 may carry.
inline void addOtherEntity(SigfisFixture& fx) {
    fx.db().execute("UPDATE OR INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA') "
                    "MATCHING (EMPRESA)");
}

// The registers an allocation line points at: two units (the first with its court code)
// and projects/activities of each kind ("9" and NULL are not court kinds).
inline void addUnitsAndActions(SigfisFixture& fx) {
    addOtherEntity(fx);
    auto& db = fx.db();
    db.execute("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) "
               "VALUES ('02', '001', '01', '02001010', 'GABINETE', 1234)");
    db.execute("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) "
               "VALUES ('02', '002', '01', '02002010', 'SECRETARIA', NULL)");
    db.execute("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('1001', 'OBRA', '1')");
    db.execute("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2001', 'MANUT', '2')");
    db.execute("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2002', 'SEM', NULL)");
    db.execute("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('0001', 'OUTRO', '9')");
}

// An allocation line of the budget (DESDIS).
struct AllocationLine {
    int ficha = 0;
    int entity = 1;
    const char* catec = "33903000";
    const char* codlo = "02001010";
    const char* projativ = "2001";
    const char* source = "100";
    const char* function = "04";
    const char* subfunction = "122";
    const char* programme = "0001";
    const char* power = "02";
    const char* organ = "001";
    db::Param dotac = nullptr;
    const char* extra = "N";
    db::Param created = nullptr;
    db::Param especial = "N";
};

inline void addAllocationLine(SigfisFixture& fx, const AllocationLine& l) {
    fx.db().execute("INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, CODLO, PROJATIV, FONCODIGO, "
                    "FUNCAO, SUBFUNCAO, PROGRAMA, PODER, ORGAO, DOTAC, EXTRA, DT_INSERIR, "
                    "ESPECIAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {l.ficha, l.entity, l.catec, l.codlo, l.projativ, l.source, l.function,
                     l.subfunction, l.programme, l.power, l.organ, l.dotac, l.extra, l.created,
                     l.especial});
}

inline Decimal money(const char* text) {
    return *Decimal::parse(text);
}

inline std::vector<std::string> loggedErrors(sigfis::WriterContext& frame) {
    std::vector<std::string> out;
    for (const auto& r : frame.report().log.rows())
        out.push_back(std::to_string(r.seq) + "|" + r.tipo + "|" + r.id + "|" + r.erro + "|" +
                      r.solucao);
    return out;
}

} // namespace tcerj::test
