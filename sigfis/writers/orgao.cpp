// Orgao.txt: the organs of the powers that have budget lines of the entity, each with the
// responsible secretary typed on the generation form.
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

const FileLayout& orgaoLayout() {
    static const FileLayout layout("Orgao.txt", 89,
                                   {digits("ANO", 4), digits("UNIDADE", 4), digits("ORGAO", 4),
                                    clean("NOME", 50), constant("000000", 6), text("CPF", 11),
                                    constant("1", 1), text("INICIO_MANDATO", 8), constant("1", 1)});
    return layout;
}

// The join is on the power only, so every organ of a power with budget lines is sent.
// Sorted, so that the same data always gives the same file.
SqlQuery orgaoQuery(WriterContext& frame) {
    return {R"sql(
        SELECT DISTINCT
          (A.PODER||A.ORGAO) AS ORGAO, A.NOME
        FROM
          TABORGAO A
          INNER JOIN DESORC B ON B.PODER = A.PODER
        WHERE
          (B.EMPRESA = ?)
        ORDER BY 1, 2
    )sql",
            {frame.entity()}};
}

bool orgaoRow(WriterContext& frame, db::ResultSet& /*row*/, Record& record) {
    record.set("ANO", std::to_string(frame.periodYear()))
        .set("UNIDADE", frame.unitCode())
        .set("CPF", digitsOnly(frame.responsibleCpf()))
        .set("INICIO_MANDATO", digitsOnly(frame.termStart()));
    return true;
}

const SigfisFile& orgaoFile() {
    static const SigfisFile file{&orgaoLayout(), orgaoQuery, {}, orgaoRow};
    return file;
}

void writeOrgao(WriterContext& frame) {
    writeSigfisFile(frame, orgaoFile());
}

} // namespace

const CatalogEntry& orgaoEntry() {
    static const CatalogEntry entry{"Orgao.txt", "01. Orçamento/Órgão", Listing::Selectable,
                                    &orgaoLayout(), writeOrgao};
    return entry;
}

} // namespace tcerj::sigfis
