// Fiscal.txt: every works inspector of the register, whatever the entity or the month.
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

const FileLayout& fiscalLayout() {
    static const FileLayout layout("Fiscal.txt", 100,
                                   {
                                       digits("UNIDADE", 4),
                                       clean("CODIGO", 10),
                                       clean("NOME", 50),
                                       clean("CREA", 16),
                                       text("CPF", 20),
                                   });
    return layout;
}

// Sorted by code, so that the same register always gives the same file.
SqlQuery fiscalQuery(WriterContext&) {
    return {R"sql(SELECT * FROM CADFISCAL ORDER BY CODIGO)sql", {}};
}

bool fiscalRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    record.set("UNIDADE", frame.unitCode()).set("CPF", digitsOnly(row.text("CPF").value_or("")));
    return true;
}

const SigfisFile& fiscalFile() {
    static const SigfisFile file{&fiscalLayout(), fiscalQuery, {}, fiscalRow};
    return file;
}

void writeFiscal(WriterContext& frame) {
    writeSigfisFile(frame, fiscalFile());
}

} // namespace

const CatalogEntry& fiscalEntry() {
    static const CatalogEntry entry{"Fiscal.txt", "38. Informes/Fiscais de Obra",
                                    Listing::Selectable, &fiscalLayout(), writeFiscal};
    return entry;
}

} // namespace tcerj::sigfis
