// Fonte.txt: every resource source of the database with the court's source it is related to.
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

const FileLayout& fonteLayout() {
    // Five fields; ANO is not a column of the query but comes from the period in fonteRow.
    static const FileLayout layout("Fonte.txt", 96,
                                   {
                                       digits("UNIDADE", 4),
                                       digits("FONCODIGOTCE", 4),
                                       digits("FONCODIGO", 4),
                                       clean("FONCODIGODESC", 80),
                                       digits("ANO", 4),
                                   });
    return layout;
}

// Sources are not kept per entity: the whole register goes.
SqlQuery fonteQuery(WriterContext&) {
    // No parameters are bound, and fonteRow reads the columns of SELECT * by name, so renaming a
    // column in FONCODIGO breaks it.
    return {"SELECT * FROM FONCODIGO", {}};
}

// A source with no court code is still written after the error is logged. FONCODIGOTCE then goes
// out with the empty or null value read, and FONCODIGODESC is not set here.
bool fonteRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    const std::string source = row.text("FONCODIGO").value_or("");
    const auto courtSource = row.text("FONCODIGOTCE");
    // Null and blank both count as missing, because null is first turned into an empty string.
    if (isBlank(courtSource.value_or("")))
        frame.logError(32, source, "Menu Relacionamento > Fontes de Recursos",
                       "Não existe Relacionamento entre codigos do \"ZEPH\" com o \"SIGFIS\" "
                       "(Código: \"" +
                           source + "\")",
                       "FONCODIGOTCE");
    // ANO is the year of the period being generated, the same for every source.
    record.set("UNIDADE", frame.unitCode())
        .set("FONCODIGOTCE", courtSource)
        .set("FONCODIGO", source)
        .set("ANO", std::to_string(frame.periodYear()));
    return true;
}

const SigfisFile& fonteFile() {
    static const SigfisFile file{&fonteLayout(), fonteQuery, {}, fonteRow};
    return file;
}

void writeFonte(WriterContext& frame) {
    writeSigfisFile(frame, fonteFile());
}

} // namespace

const CatalogEntry& fonteEntry() {
    // The Fonte.txt entry is listed as Selectable and shares fonteLayout with the writer.
    static const CatalogEntry entry{"Fonte.txt", "07. Orçamento/Fonte Recurso", Listing::Selectable,
                                    &fonteLayout(), writeFonte};
    return entry;
}

} // namespace tcerj::sigfis
