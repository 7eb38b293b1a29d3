// Convenio.txt: the agreements dated in the month, with the budget classification of the
// first commitment tied to each.
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/budget_classification.h"
#include "sigfis/writers/writers.h"
#include "sigfis/writers/year_month.h"

namespace tcerj::sigfis {
namespace {

// Built once as a function-local static. ANO is two digits wide here, while Contrato's is four.
// DATA and DATA_2 are separate fields, both filled from the one DATA column.
const FileLayout& convenioLayout() {
    static const FileLayout layout("Convenio.txt", 354,
                                   {
                                       digits("UNIDADE", 4),
                                       clean("NUMCONV", 16),
                                       blank(16),
                                       clean("ESPECIF", 60),
                                       blank(50),
                                       date("DATA"),
                                       date("DTVENC"),
                                       clean("LEGISLACAONUM", 26),
                                       blank(8),
                                       blank(50),
                                       date("DTPUB"),
                                       amount("VALOR", 16),
                                       constant("1", 2),
                                       blank(30),
                                       digits("MES", 6),
                                       date("DATA_2"),
                                       digits("ORGAO", 4),
                                       digits("cd_UnidadeOrcamentaria", 4),
                                       digits("PROGRAMA", 4),
                                       digits("TIPO_PROJATIV", 1),
                                       digits("PROJATIV", 4),
                                       digits("CATEC", 8),
                                       digits("FONCODIGO", 4),
                                       digits("ANO", 2),
                                       digits("FUNCAO", 2),
                                       digits("SUBFUNCAO", 4),
                                       blank(1),
                                   });
    return layout;
}

// The agreement's key breaks ties of NUMCONV, so that the same data always gives the same
// file.
SqlQuery convenioQuery(WriterContext& frame) {
    // Placeholders in order: entity, period start, period end, with the date range inclusive at
    // both ends. Agreements with a null EMPRESA are kept for every entity. DESFOR supplies no
    // column, but the inner join still drops agreements whose CODIF has no supplier row.
    return {R"sql(
        SELECT A.EMPRESA, A.CONVENIO, A.NUMCONV, A.ESPECIF, A.DATA, A.DTVENC,
        A.LEGISLACAONUM, A.VALOR,
          A.DTPUB, EXTRACT(YEAR FROM A.DATA) AS ANO, EXTRACT(MONTH FROM A.DATA) AS MES
        FROM CADCONV A INNER JOIN DESFOR B ON B.CODIF = A.CODIF
        WHERE
          (A.EMPRESA = ? OR A.EMPRESA IS NULL)
          AND (A.DATA >= ? AND A.DATA <= ?)
        ORDER BY A.NUMCONV, A.CONVENIO
    )sql",
            {frame.entity(), frame.periodStart(), frame.periodEnd()}};
}

bool convenioRow(WriterContext& frame, db::ResultSet& row, Record& record,
                 BudgetClassificationLookup& lookup) {
    // A null ESPECIF becomes empty, and any line breaks in it become spaces. Every row is
    // accepted, since the function always returns true.
    record.set("UNIDADE", frame.unitCode())
        .set("ESPECIF", lineBreaksAsSpaces(row.text("ESPECIF").value_or("")))
        .set("MES", yearMonthWhenDated(row))
        .set("DATA_2", row.date("DATA")); // two characters: the first two digits of the year
    // Keyed by the integer CONVENIO, the same key that breaks NUMCONV ties in the query, so each
    // agreement is looked up by its own key even when NUMCONV repeats.
    lookup.find(row.integer("CONVENIO")).fill(record);
    return true;
}

// Same order as writeContrato: the setup callback builds the By::Agreement lookup, and the row
// callback dereferences it, so no row may be handled before setup has run.
void writeConvenio(WriterContext& frame) {
    std::optional<BudgetClassificationLookup> lookup;
    const SigfisFile file{
        &convenioLayout(), convenioQuery,
        [&](WriterContext& f) { lookup.emplace(f, BudgetClassificationLookup::By::Agreement); },
        [&](WriterContext& f, db::ResultSet& row, Record& record) {
            return convenioRow(f, row, record, *lookup);
        }};
    writeSigfisFile(frame, file);
}

} // namespace

// Built once; it ties the menu path to this layout and writer.
const CatalogEntry& convenioEntry() {
    static const CatalogEntry entry{"Convenio.txt", "28. Informes/Convênios", Listing::Selectable,
                                    &convenioLayout(), writeConvenio};
    return entry;
}

} // namespace tcerj::sigfis
