// Helpers shared by the accounting and treasury writers' tests: the court's chart written
// into the fixture's data folder, and the chart, bank and journal rows those files read.
#pragma once

#include "budget_test_support.h"
#include "fixture_rows.h"

#include <initializer_list>

namespace tcerj::test::accounting {

struct ChartRow {
    const char* ano;
    const char* codigo;
    const char* tipo;
    int seq;
    const char* source = ""; // FONCODIGO2
};

// The court's chart (PLANO_CONTAS_RJ.XML in the year's data folder).
inline void saveCourtChart(SigfisFixture& fx, std::initializer_list<ChartRow> rows) {
    DataPacket packet({stringField("ANO", 4), stringField("CODIGO", 30),
                       stringField("DESCRICAO", 255), integerField("SEQ"),
                       stringField("FONCODIGO2", 5), stringField("TIPO", 1)});
    for (const auto& r : rows) {
        const auto i = packet.appendRow();
        packet.setValue(i, "ANO", Cell(std::string(r.ano)));
        packet.setValue(i, "CODIGO", Cell(std::string(r.codigo)));
        packet.setValue(i, "DESCRICAO", Cell(std::string("CONTA ") + r.codigo));
        packet.setValue(i, "SEQ", Cell(std::int64_t{r.seq}));
        packet.setValue(i, "FONCODIGO2", Cell(std::string(r.source)));
        packet.setValue(i, "TIPO", Cell(std::string(r.tipo)));
    }
    saveDataPacketFile(packet, fx.dataFolder() / ArqPlanoXML);
}

// A local account (CONPLA_TCE).
inline void addAccount(SigfisFixture& fx, const char* balco, db::Param title, db::Param tceCode,
                       const char* tipo = "A", db::Param dc = "D") {
    fx.db().execute("INSERT INTO CONPLA_TCE (BALCO, TITCO, CODIGO_TCE, TIPO, D_C) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {balco, title, tceCode, tipo, dc});
}

struct BankAccountRow {
    const char* conta;
    db::Param banco = "001";
    db::Param agencia = "1234-5";
    db::Param entity = 1;
    db::Param source = "0100";
    db::Param balcoTce = "111110600";
    db::Param recur = "MOVIMENTO GERAL";
    db::Param balco = "111106";
    db::Param opening = nullptr;
};

// A bank account (DESCON) with its first detail (DESCON_DETALHE).
inline void addBankAccount(SigfisFixture& fx, const BankAccountRow& b) {
    fx.db().execute(
        "INSERT INTO DESCON (CONTA, BANCO, AGENCIA, EMPRESA, FONCODIGO, BALCO_TCE, "
        "RECUR, BALCO, SALDOINICIAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {b.conta, b.banco, b.agencia, b.entity, b.source, b.balcoTce, b.recur, b.balco, b.opening});
    fx.db().execute("INSERT INTO DESCON_DETALHE (CONTA, CONTAD, FONCODIGO, BALCO_TCE) "
                    "VALUES (?, 1, ?, ?)",
                    {b.conta, b.source, b.balcoTce});
}

struct JournalLine {
    const char* balco;
    Date date;
    db::Param debit = nullptr;
    db::Param credit = nullptr;
    int kind = 30;
    db::Param text = "PAGAMENTO";
    db::Param conta = nullptr;
    db::Param ug = 1;
};

// A journal line (CONDIA_TCE); the sequence is the next free number.
inline void addJournalLine(SigfisFixture& fx, const JournalLine& l) {
    fx.db().execute("INSERT INTO CONDIA_TCE (SEQUENCIA, BALCO, DATAE, UG, CONTA, IE, DISCRI, "
                    "DEBIT, CREDI) VALUES ((SELECT COALESCE(MAX(SEQUENCIA), 0) + 1 FROM "
                    "CONDIA_TCE), ?, ?, ?, ?, ?, ?, ?, ?)",
                    {l.balco, l.date, l.ug, l.conta, l.kind, l.text, l.debit, l.credit});
}

inline Date day(int d, int m, int y = 2018) {
    return Date{y, m, d};
}

} // namespace tcerj::test::accounting
