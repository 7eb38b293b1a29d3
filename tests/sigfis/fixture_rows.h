// Rows of the accounting database for the writer tests, one builder per table: a struct with
// named fields and their usual values, so that a test sets only the columns it shows, and
// one function that inserts it with bound values.
#pragma once

#include "common/date.h"
#include "db/param.h"
#include "sigfis_fixture_support.h"

namespace tcerj::test {

// A supplier or creditor (DESFOR); the trade name only the procurement files read.
inline void addSupplier(SigfisFixture& fx, int codif, db::Param name, db::Param document,
                        db::Param tradeName = nullptr) {
    fx.db().execute("INSERT INTO DESFOR (CODIF, NOME, INSMF, NOMFOR_FANT) VALUES (?, ?, ?, ?)",
                    {codif, name, document, tradeName});
}

// A DESPES row: a commitment of a budget line (value 0 or more) or a reversal (negative,
// pointing at the commitment by PKEMPA). An ordinary ("OR") commitment of supplier 1 dated
// 10 January 2018 unless told otherwise; every other column is NULL.
struct CommitmentRow {
    int pkemp = 0;
    int ficha = 0;
    int codif = 1;
    db::Param nempg = nullptr;
    Date datae{2018, 1, 10};
    db::Param vadem = nullptr;
    db::Param produ = nullptr;
    db::Param tpem = "OR";
    db::Param proclic = nullptr;
    db::Param contrato = nullptr;
    db::Param convenio = nullptr;
    db::Param pkempa = nullptr;
    db::Param dtliq = nullptr;
    db::Param codloAnt = nullptr;
    db::Param tcerjContrato = nullptr;
    db::Param tcerjDescContrato = nullptr;
    db::Param tcerjLicitacao = nullptr;
    db::Param tcerjDescLicitacao = nullptr;
    db::Param catec = nullptr;
    db::Param subem = nullptr;
    db::Param vingrupo = nullptr;
    db::Param vincodigo = nullptr;
    db::Param inciso = nullptr;
    db::Param numlic = nullptr;
    db::Param proc = nullptr;
    db::Param licit = nullptr;
};

inline void addCommitment(SigfisFixture& fx, const CommitmentRow& c) {
    fx.db().execute(
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, NEMPG, DATAE, VADEM, PRODU, TPEM, PROCLIC, "
        "CONTRATO, CONVENIO, PKEMPA, DTLIQ, CODLO_ANT, TCERJ_CONTRATO, TCERJ_DESC_CONTRATO, "
        "TCERJ_LICITACAO, TCERJ_DESC_LICITACAO, CATEC, SUBEM, VINGRUPO, VINCODIGO, INCISO, "
        "NUMLIC, PROC, LICIT) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {c.pkemp,          c.ficha,
         c.codif,          c.nempg,
         c.datae,          c.vadem,
         c.produ,          c.tpem,
         c.proclic,        c.contrato,
         c.convenio,       c.pkempa,
         c.dtliq,          c.codloAnt,
         c.tcerjContrato,  c.tcerjDescContrato,
         c.tcerjLicitacao, c.tcerjDescLicitacao,
         c.catec,          c.subem,
         c.vingrupo,       c.vincodigo,
         c.inciso,         c.numlic,
         c.proc,           c.licit});
}

// Text that a court file must survive: quotes, line breaks of each kind, characters outside
// Windows-1252, a tab and a C1 control character.
inline constexpr const char* kHostileText =
    "Nome \"entre aspas\" d'Ávila\r\nsegunda\rlinha\n😀 中文 Ω\t–\u0081";

} // namespace tcerj::test
