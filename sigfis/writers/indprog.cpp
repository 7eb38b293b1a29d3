// IndProg.txt: the indicators (goals) of the plan's programmes that have actions.
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

const FileLayout& indProgLayout() {
    // Eight fields; UNIDADE comes from the context and the other seven come from the query's
    // columns of the same names.
    static const FileLayout layout("IndProg.txt", 174,
                                   {digits("NUM_SEQ", 6), digits("UNIDADE", 4),
                                    digits("COD_PROG", 4), clean("DESCRICAO", 120),
                                    amount("SIT_INI", 16), amount("SIT_FIM", 16),
                                    digits("ANO_INICIAL", 4), digits("ANO_FINAL", 4)});
    return layout;
}

// The whole plan: no entity or period applies. Sorted, so that the same data always
// gives the same file.
SqlQuery indProgQuery(WriterContext&) {
    // The join to PPA_ACOES keeps only programmes with at least one action. That join also repeats
    // each goal once per action, which is why DISTINCT is needed. Sorting by all seven columns
    // fixes the order even for rows that differ in one column only.
    return {R"sql(
        SELECT DISTINCT
          C.CODMETA AS NUM_SEQ,
          A.PROGRAMA AS COD_PROG,
          C.DESCRICAO AS DESCRICAO,
          D.ANOINI AS ANO_INICIAL,
          D.ANOFIM AS ANO_FINAL,
          C.INDICER AS SIT_INI,
          C.INDICEF AS SIT_FIM
        FROM
          PPA_PROGRAMA A
          INNER JOIN PPA_ACOES B ON B.CODPROG = A.CODPROG
          INNER JOIN PPA_METAS C ON C.CODPROG = A.CODPROG
          INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI
        ORDER BY 1, 2, 3, 4, 5, 6, 7
    )sql",
            {}};
}

// The row is not read; only UNIDADE is added to what the query supplies.
bool indProgRow(WriterContext& frame, db::ResultSet& /*row*/, Record& record) {
    record.set("UNIDADE", frame.unitCode());
    // Every row is accepted.
    return true;
}

const SigfisFile& indProgFile() {
    static const SigfisFile file{&indProgLayout(), indProgQuery, {}, indProgRow};
    return file;
}

void writeIndProg(WriterContext& frame) {
    writeSigfisFile(frame, indProgFile());
}

} // namespace

// The entry is listed as Selectable under the plan's programme indicators.
const CatalogEntry& indProgEntry() {
    static const CatalogEntry entry{"IndProg.txt", "02. PPA/Programa/Indicadores",
                                    Listing::Selectable, &indProgLayout(), writeIndProg};
    return entry;
}

} // namespace tcerj::sigfis
