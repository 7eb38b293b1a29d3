// UnidOrca.txt: the budget units that have budget lines of the entity, under their court
// codes.
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

const FileLayout& unidOrcaLayout() {
    static const FileLayout layout("UnidOrca.txt", 72,
                                   {digits("ANO", 4), digits("UNIDADE", 4),
                                    digits("CD_UNIDADEORCAMENTARIA", 4), clean("NOME", 50),
                                    zeros("ZEROS", 6), digits("ORGAO", 4)});
    return layout;
}

// Sorted, so that the same data always gives the same file.
SqlQuery unidOrcaQuery(WriterContext& frame) {
    return {R"sql(
        SELECT DISTINCT
          A.CODAUDESP AS cd_UnidadeOrcamentaria,
          A.NOME,
          (A.PODER||A.ORGAO) AS ORGAO
        FROM
          TABUNIDADE A
          INNER JOIN DESORC B ON B.CODLO = A.CODLO
        WHERE
          (B.EMPRESA = ?)
        ORDER BY 1, 2, 3
    )sql",
            {frame.entity()}};
}

// A unit without a court code keeps its record, with spaces for the code.
bool unidOrcaRow(WriterContext& frame, db::ResultSet& /*row*/, Record& record) {
    record.set("ANO", std::to_string(frame.periodYear()))
        .set("UNIDADE", frame.unitCode())
        .set("ZEROS", "0");
    return true;
}

const SigfisFile& unidOrcaFile() {
    static const SigfisFile file{&unidOrcaLayout(), unidOrcaQuery, {}, unidOrcaRow};
    return file;
}

void writeUnidOrca(WriterContext& frame) {
    writeSigfisFile(frame, unidOrcaFile());
}

} // namespace

const CatalogEntry& unidOrcaEntry() {
    static const CatalogEntry entry{"UnidOrca.txt", "02. Orçamento/Unidade Orçamentária",
                                    Listing::Selectable, &unidOrcaLayout(), writeUnidOrca};
    return entry;
}

} // namespace tcerj::sigfis
