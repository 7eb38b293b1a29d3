// Regulariza.txt: the regularisations of reconciliation entries stored with a reference
// date in the month (REGULARIZACAO_RJ).
#include "common/text_filters.h"
#include "sigfis/writers/accounting_support.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

// Built once and shared: the file description in regularizaFile and the catalogue entry both point
// at this same static layout. Its fixed-width fields add up to 210 of the record's 226 characters,
// and the two date fields take up the rest.
const FileLayout& regularizaLayout() {
    static const FileLayout layout("Regulariza.txt", 226,
                                   {
                                       text("ANO", 4),
                                       digits("UNIDADE", 4),
                                       text("CONTA_CONTABIL", 34),
                                       digits("COMPETENCIA", 6),
                                       constant("0", 1),
                                       digits("TIPO", 1),
                                       date("COMPETREG"),
                                       date("dataRegulariza"),
                                       digits("SEQUENCIAL", 8),
                                       text("COMPETENCIA_TEXTO", 6),
                                       clean("NOME", 100),
                                       amount("VALOR", 16),
                                       text("CONTA_CORRENTE", 30),
                                   });
    return layout;
}

// Ordered by every column: the original order leaves ties between rows of one entry.
SqlQuery regularizaQuery(WriterContext& frame) {
    // DISTINCT matters because the LEFT JOIN to CONCILIACAO_RJ selects none of its columns, so
    // rows that the join multiplies collapse back to one. The three placeholders bind, in order,
    // the entity and the inclusive bounds on DATAREF.
    return {R"sql(
        SELECT distinct
          RS.SEQ_CONCILIA AS SEQUENCIAL,
          RS.EMPRESA,
          RS.DATALANC as dataConcilia,
          RS.CONTA_CONTABIL,
          RS.TIPO,
          RS.CONTA_CORRENTE,
          RS.COMPETREG,
          RS.DATAREG as dataRegulariza,
          RS.DESCRICAO as nome,
          RS.VALOR
        FROM REGULARIZACAO_RJ RS
        LEFT JOIN CONCILIACAO_RJ CS ON CS.REG_ORIGEM = RS.REG_ORIGEM AND CS.ORIGEM = RS.ORIGEM
        WHERE
          RS.EMPRESA = ?
          AND RS.DATAREF >= ? AND RS.DATAREF <= ?
        Order by 1,2,3,4,5,6,7,8,9,10
    )sql",
            {frame.entity(), frame.periodStart(), frame.periodEnd()}};
}

// COMPETREG drives ANO, COMPETENCIA and COMPETENCIA_TEXTO. When it is NULL, all three are written
// empty and no row is dropped. For example, a COMPETREG in March 2018 gives "2018" and "201803".
bool regularizaRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    const auto competence = row.date("COMPETREG");
    std::string year;
    std::string yearMonthText;
    if (competence) {
        year = std::to_string(competence->year);
        yearMonthText = yearMonth(competence->year, competence->month);
    }
    // The sequence is the year's last two digits followed by SEQUENCIAL. Year 2018 with SEQUENCIAL
    // "45" gives "1845". Without a year it is SEQUENCIAL alone.
    const std::string sequence = (year.size() >= 4 ? year.substr(2, 2) : std::string()) +
                                 row.text("SEQUENCIAL").value_or("");
    // dataRegulariza and VALOR are not set here. CONTA_CONTABIL keeps only the account's digits.
    record.set("ANO", year)
        .set("UNIDADE", frame.unitCode())
        .set("CONTA_CONTABIL", digitsOnly(row.text("CONTA_CONTABIL").value_or("")))
        .set("COMPETENCIA", yearMonthText)
        .set("TIPO", row.textTrimmed("TIPO"))
        .set("COMPETREG", competence)
        .set("SEQUENCIAL", sequence)
        .set("COMPETENCIA_TEXTO", yearMonthText)
        .set("NOME", row.text("nome"));
    // Returning true keeps every row of the query.
    return true;
}

// It has no setup step. It carries a warning message that points the user to the menu where the
// regularisation sequences are generated.
const SigfisFile& regularizaFile() {
    static const SigfisFile file{
        &regularizaLayout(),
        regularizaQuery,
        {},
        regularizaRow,
        UserMessage{"Aviso",
                    "É necessário gerar as sequências de Regularização.\rMenu "
                    "Lateral Módulo Contas >> Conciliação e Regularização",
                    MessageIcon::Warning}};
    return file;
}

void writeRegulariza(WriterContext& frame) {
    writeSigfisFile(frame, regularizaFile());
}

} // namespace

// The catalogue lists this file as selectable and shares the layout with the writer.
const CatalogEntry& regularizaEntry() {
    static const CatalogEntry entry{"Regulariza.txt",
                                    "43. Informes/regularização de conciliação bancária",
                                    Listing::Selectable, &regularizaLayout(), writeRegulariza};
    return entry;
}

} // namespace tcerj::sigfis
