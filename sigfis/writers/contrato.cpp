// Contrato.txt: the contracts signed in the month, with the budget classification of the
// first commitment tied to each.
#include "common/documents.h"
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/budget_classification.h"
#include "sigfis/writers/writers.h"
#include "sigfis/writers/year_month.h"

namespace tcerj::sigfis {
namespace {

// Built once, on the first call, as a function-local static, and shared by address between
// contratoEntry and writeContrato, so both see one field list. Apart from the five fields
// contratoRow sets, names such as PROCLIC, CODIGO, OBJETO, DTASSI and VALCON match columns the
// query selects. ORGAO, PROGRAMA, CATEC, FONCODIGO, FUNCAO and SUBFUNCAO are neither selected nor
// set in this file; here only the budget lookup's fill step can reach them.
const FileLayout& contratoLayout() {
    static const FileLayout layout("Contrato.txt", 719,
                                   {
                                       digits("UNIDADE", 4),
                                       text("PROCLIC", 36),
                                       text("CODIGO", 16),
                                       constant(" 1", 2),
                                       clean("OBJETO", 400),
                                       clean("TIPO_PESSOA", 1),
                                       text("INSMF", 14),
                                       clean("NOME", 50),
                                       date("DTASSI"),
                                       date("VIGENF"),
                                       clean("VEICPUB", 50),
                                       date("DTPUBL"),
                                       amount("VALCON", 16),
                                       digits("MES", 6),
                                       blank(30),
                                       date("VIGENI"),
                                       blank(16),
                                       digits("ORGAO", 4),
                                       digits("cd_UnidadeOrcamentaria", 4),
                                       digits("PROGRAMA", 4),
                                       digits("TIPO_PROJATIV", 1),
                                       blank(1),
                                       digits("PROJATIV", 4),
                                       text("EXAMEPREVIO", 1),
                                       digits("CATEC", 8),
                                       digits("FONCODIGO", 4),
                                       digits("ANO", 4),
                                       digits("FUNCAO", 2),
                                       digits("SUBFUNCAO", 4),
                                       constant("N", 1),
                                       digits("TIPO_CONTRATO", 2),
                                       constant("N", 1),
                                       constant("N", 1),
                                   });
    return layout;
}

// The three placeholders take the entity, the period start and the period end, in that order, and
// both ends of the signing-date range are inclusive. Contracts whose EMPRESA is null are kept for
// every entity. EXAMEPREVIO is '1' only when CPFLEG still holds text after trimming, else an empty
// string. The inner join drops any contract whose CODIF has no DESFOR row.
SqlQuery contratoQuery(WriterContext& frame) {
    return {R"sql(
        SELECT DISTINCT A.EMPRESA, A.PROCLIC, A.CODIGO, A.OBJETO, B.INSMF, B.NOME,
          CASE WHEN STRLEN(TRIM(A.CPFLEG)) > 0 THEN '1' ELSE '' END AS EXAMEPREVIO,
          A.DTASSI, A.VIGENF, A.VEICPUB, A.DTPUBL, A.VALCON, A.VIGENI, A.TIPOCO, A.FLEGAL,
          EXTRACT(YEAR FROM A.DTASSI) AS ANO, EXTRACT(MONTH FROM A.DTASSI) AS MES
        FROM
          CONTRATOS A
          INNER JOIN DESFOR B ON B.CODIF = A.CODIF
        WHERE
          (A.EMPRESA = ? OR A.EMPRESA IS NULL)
          AND (A.DTASSI >= ? AND A.DTASSI <= ?)
        ORDER BY A.CODIGO
    )sql",
            {frame.entity(), frame.periodStart(), frame.periodEnd()}};
}

// The court's contract kinds by the register's TIPOCO.
std::string contractKind(const std::string& tipoco) {
    // Checked against six exact strings. Anything else falls through to "17": for example "5",
    // "7", a padded " 1", or the empty string that a null TIPOCO becomes in contratoRow.
    if (tipoco == "1")
        return "2";
    if (tipoco == "2")
        return "14";
    if (tipoco == "3")
        return "15";
    if (tipoco == "4")
        return "9";
    if (tipoco == "6")
        return "4";
    if (tipoco == "8")
        return "3";
    return "17";
}

// A null INSMF becomes an empty string before personKind and digitsOnly see it, so both get a
// string even for a supplier without a document. The function always returns true, so every
// contract the query yields is written.
bool contratoRow(WriterContext& frame, db::ResultSet& row, Record& record,
                 BudgetClassificationLookup& lookup) {
    const std::string document = row.text("INSMF").value_or("");
    record.set("UNIDADE", frame.unitCode())
        .set("TIPO_PESSOA", personKind(document, "1", "2"))
        .set("INSMF", digitsOnly(document))
        .set("MES", yearMonthWhenDated(row))
        .set("TIPO_CONTRATO", contractKind(row.text("TIPOCO").value_or("")));
    // The lookup is keyed by the contract's CODIGO, passed as the optional the result set returns,
    // and the entry it finds writes its classification fields into this same record.
    lookup.find(row.text("CODIGO")).fill(record);
    return true;
}

// The lookup starts empty and is built by the setup callback with By::Contract. The row callback
// dereferences it, so it relies on writeSigfisFile running setup before the first row. Both
// lambdas capture lookup by reference, which holds because lookup and file live until
// writeSigfisFile returns.
void writeContrato(WriterContext& frame) {
    std::optional<BudgetClassificationLookup> lookup;
    const SigfisFile file{
        &contratoLayout(), contratoQuery,
        [&](WriterContext& f) { lookup.emplace(f, BudgetClassificationLookup::By::Contract); },
        [&](WriterContext& f, db::ResultSet& row, Record& record) {
            return contratoRow(f, row, record, *lookup);
        }};
    writeSigfisFile(frame, file);
}

} // namespace

// Built once on first use; it pairs the file name and menu path with the layout and writer above.
const CatalogEntry& contratoEntry() {
    static const CatalogEntry entry{"Contrato.txt", "23. Informes/Contratos", Listing::Selectable,
                                    &contratoLayout(), writeContrato};
    return entry;
}

} // namespace tcerj::sigfis
