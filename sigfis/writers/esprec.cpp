// EspRec.txt: the revenue items of the budget with the court's item each one is related to.
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

const FileLayout& espRecLayout() {
    // The widths add up to the declared 75 (4+8+50+8+4+1).
    static const FileLayout layout("EspRec.txt", 75,
                                   {
                                       digits("UNIDADE", 4),
                                       digits("Cd_ItemReceitaGestor", 8),
                                       clean("NOMRE", 50),
                                       text("Cd_ItemReceita", 8),
                                       digits("ANO", 4),
                                       text("FLAG", 1),
                                   });
    return layout;
}

SqlQuery espRecQuery(WriterContext& frame) {
    // Only lines with EXTRA 'N' for the entity are read. DISTINCT leaves one row per local item,
    // name and court code.
    return {R"sql(
        SELECT DISTINCT
          A.CODRE as Cd_ItemReceitaGestor,
          B.NOMRE,
          A.COD_TCE as Cd_ItemReceita
        FROM
          RECDIS A
          INNER JOIN RECTAB B ON B.CODRE = A.CODRE
        WHERE
          A.EXTRA='N'
          AND A.EMPRESA = ?
    )sql",
            {frame.entity()}};
}

// Shared by both revenue errors as the place to fix the relation.
constexpr const char* kSolution = "Menu Relacionamento > Receita Orçamentária";

// There are three outcomes. A blank stored code logs "not parameterised" and gives flag "2". A
// code found in ESPREC gives flag "1" or "2" from its TIPO. A code not found logs the stored text
// as invalid and gives flag "2". The record is written in every case.
bool espRecRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    const std::string localItem = row.text("Cd_ItemReceitaGestor").value_or("");
    const std::string stored = row.text("Cd_ItemReceita").value_or("");
    // Codes are typed with or without dots: the court's code is its digits, and the same
    // normalised code goes to the file, the flag lookup and the validity check.
    const std::string code = digitsOnly(stored).substr(0, 8);
    // The flag stays "2" unless the lookup below finds the item and its TIPO is "1".
    bool analytic = false; // the court's item takes postings: flag "1"
    if (isBlank(stored)) {
        frame.logError(28, localItem, kSolution, "O Código não foi parametrizado.",
                       "Cd_ItemReceita");
    } else if (const auto found = frame.findParameter(code)) {
        // TIPO is trimmed before comparing, so padded values such as "1 " still count as analytic.
        analytic = trim(frame.parameterTable().text(*found, "TIPO")) == "1";
    } else {
        frame.logError(28, stored, kSolution,
                       "Código inválido (Item da Receita ZEPH: " + localItem + ")",
                       "Cd_ItemReceita");
    }
    // Cd_ItemReceita is the normalised code, not the stored one. For example, "1.1.1.2.01.00"
    // becomes "11120100".
    record.set("UNIDADE", frame.unitCode())
        .set("Cd_ItemReceitaGestor", localItem)
        .set("Cd_ItemReceita", code)
        .set("ANO", std::to_string(frame.periodYear()))
        .set("FLAG", std::string(analytic ? "1" : "2"));
    return true;
}

const SigfisFile& espRecFile() {
    // The ESPREC table is loaded before the first row so that findParameter and parameterTable()
    // have data.
    static const SigfisFile file{&espRecLayout(), espRecQuery,
                                 [](WriterContext& frame) { frame.loadParameterTable("ESPREC"); },
                                 espRecRow};
    return file;
}

void writeEspRec(WriterContext& frame) {
    writeSigfisFile(frame, espRecFile());
}

} // namespace

const CatalogEntry& espRecEntry() {
    static const CatalogEntry entry{"EspRec.txt", "05. Orçamento/Itens de Receita",
                                    Listing::Selectable, &espRecLayout(), writeEspRec};
    return entry;
}

} // namespace tcerj::sigfis
