// EspDesp.txt: the expense items of the budget with the court's item each one falls under.
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

const FileLayout& espDespLayout() {
    // The widths add up to the declared 125 (4+8+8+100+4+1).
    static const FileLayout layout("EspDesp.txt", 125,
                                   {
                                       digits("UNIDADE", 4),
                                       digits("CATEC", 8),
                                       text("ITEM_TCE", 8),
                                       clean("NOME", 100),
                                       digits("ANO", 4),
                                       constant("1", 1),
                                   });
    return layout;
}

SqlQuery espDespQuery(WriterContext& frame) {
    // There is no period or EXTRA filter. Each distinct CATEC and name pair from any of the
    // entity's allocation lines yields one record.
    return {R"sql(
        SELECT DISTINCT
          A.CATEC, B.NOME
        FROM
          DESDIS A
          INNER JOIN TABCATEC B ON A.CATEC = B.CATEC
        WHERE
          A.EMPRESA = ?
    )sql",
            {frame.entity()}};
}

// The local code is generalized to the court's item. The first 8 characters of that item, reduced
// to digits, must appear in the ESPDES table loaded during preparation. A miss logs error 27 but
// still writes the record, with ITEM_TCE as generalized.
bool espDespRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    const std::string catec = row.text("CATEC").value_or("");
    const std::string item = frame.generalizeParamCode(catec);
    if (!frame.findParameter(digitsOnly(item.substr(0, 8))))
        frame.logError(27, catec,
                       "INFORME NO MODULO CONTAS MENU \"DESPESA\" - \"FICHA DA DESPESA\" - "
                       "\"MANUTENCAO DAS FICHAS\", ORCAMENTARIO",
                       "CODIGO INVALIDO (" + catec + ")", "ITEM_TCE");
    record.set("UNIDADE", frame.unitCode())
        .set("CATEC", digitsOnly(catec).substr(0, 8))
        .set("ITEM_TCE", item)
        .set("ANO", std::to_string(frame.periodYear()));
    return true;
}

const SigfisFile& espDespFile() {
    // The ESPDES table is loaded before the first row, since espDespRow looks its codes up with
    // findParameter.
    static const SigfisFile file{&espDespLayout(), espDespQuery,
                                 [](WriterContext& frame) { frame.loadParameterTable("ESPDES"); },
                                 espDespRow};
    return file;
}

void writeEspDesp(WriterContext& frame) {
    writeSigfisFile(frame, espDespFile());
}

} // namespace

const CatalogEntry& espDespEntry() {
    static const CatalogEntry entry{"EspDesp.txt", "06. Orçamento/Itens de Despesa",
                                    Listing::Selectable, &espDespLayout(), writeEspDesp};
    return entry;
}

} // namespace tcerj::sigfis
