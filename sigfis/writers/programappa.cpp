// Programappa.txt: the programmes of the multi-year plan (PPA) with their planned totals.
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

const FileLayout& programappaLayout() {
    static const FileLayout layout("Programappa.txt", 208,
                                   {digits("COD_PROG", 4), blank(2), clean("DESCRICAO", 50),
                                    digits("UNIDADE", 4), blank(4), text("OBJETIVO", 120),
                                    amount("VALOR", 16), digits("ANO_INICIAL", 4),
                                    digits("ANO_FINAL", 4)});
    return layout;
}

// The whole plan: no entity or period applies. Sorted, so that the same data always
// gives the same file.
SqlQuery programappaQuery(WriterContext&) {
    return {R"sql(
        SELECT
          A.PROGRAMA AS COD_PROG,
          C.NOME AS DESCRICAO,
          Cast(Substring(C.OBJETIVO from 1 for 120) as varchar(120)) as OBJETIVO,
          D.ANOINI AS ANO_INICIAL,
          D.ANOFIM AS ANO_FINAL,
          (COALESCE(SUM(B.ANO1),0) + COALESCE(SUM(B.ANO2),0) + COALESCE(SUM(B.ANO3),0) + COALESCE(SUM(B.ANO4),0)) AS VALOR
        FROM
          PPA_PROGRAMA A
          INNER JOIN PPA_ACOES B ON B.CODPROG = A.CODPROG
          INNER JOIN TABPROGRAMA C ON C.PROGRAMA = A.PROGRAMA
          INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI
        GROUP BY A.PROGRAMA, C.NOME, C.OBJETIVO, D.ANOINI, D.ANOFIM
        ORDER BY 1, 4, 5
    )sql",
            {}};
}

bool programappaRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    // The objective's line breaks join its lines instead of becoming spaces.
    const std::string objective = cleanText(lineBreaksAsSpaces(row.text("OBJETIVO").value_or("")));
    record.set("UNIDADE", frame.unitCode()).set("OBJETIVO", objective);
    return true;
}

const SigfisFile& programappaFile() {
    static const SigfisFile file{&programappaLayout(), programappaQuery, {}, programappaRow};
    return file;
}

void writeProgramappa(WriterContext& frame) {
    writeSigfisFile(frame, programappaFile());
}

} // namespace

const CatalogEntry& programappaEntry() {
    static const CatalogEntry entry{"Programappa.txt", "01. PPA/Programa", Listing::Selectable,
                                    &programappaLayout(), writeProgramappa};
    return entry;
}

} // namespace tcerj::sigfis
