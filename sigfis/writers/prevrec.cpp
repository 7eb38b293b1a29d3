// PrevRec.txt: the year's revenue forecast, totalled per local revenue item.
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

// Widths 4+4+8+16 add up to the record length of 32.
const FileLayout& prevRecLayout() {
    static const FileLayout layout("PrevRec.txt", 32,
                                   {
                                       digits("ANO", 4),
                                       digits("UNIDADE", 4),
                                       text("Cd_ItemReceitaGestor", 8),
                                       amount("TOTOR", 16),
                                   });
    return layout;
}

// A negative total goes out as its absolute value; a zero total is not sent.
SqlQuery prevRecQuery(WriterContext& frame) {
    // Bound twice, once for each branch of the UNION.
    const long long entity = frame.entity();
    // The second branch negates the sum of items whose total is negative, so a total of -500 goes
    // out as 500. A total of exactly 0 passes neither HAVING and yields no row. Only EXTRA = 'N'
    // lines are summed, and each group is one local code cut to its first 10 characters.
    return {R"sql(
        SELECT B.EMPRESA,
          SUBSTRING(B.CODRE FROM 1 FOR 10) as Cd_ItemReceitaGestor,
          SUM(B.TOTOR) AS TOTOR
        FROM RECDIS B
        WHERE
          B.EMPRESA = ?
          AND B.EXTRA = 'N'
        GROUP BY
          1, 2 HAVING SUM(B.TOTOR) > 0

        UNION

        SELECT B.EMPRESA,
          SUBSTRING(B.CODRE FROM 1 FOR 10) as Cd_ItemReceitaGestor,
          (SUM(B.TOTOR) * -1) AS TOTOR
        FROM RECDIS B
        WHERE
          B.EMPRESA = ?
          AND B.EXTRA = 'N'
        GROUP BY
          1, 2 HAVING SUM(B.TOTOR) < 0
    )sql",
            {entity, entity}};
}

constexpr const char* kBlankSolution = "Menu Relacionamento > Receita Orçamentária";
constexpr const char* kPostingSolution =
    "Informe no Módulo Contas > Menu \"RECEITA\" > \"FICHA DA RECEITA\" > "
    "\"MANUTENCAO DAS FICHAS\", ORCAMENTARIO";

bool prevRecRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    const std::string localItem = row.text("Cd_ItemReceitaGestor").value_or("");
    // A blank code is logged as error 28 and the row is skipped, so no record is written for it.
    if (isBlank(localItem)) {
        frame.logError(28, localItem, kBlankSolution, "O Código não foi parametrizado.");
        return false;
    }
    // The generalized code's first eight characters, digits only, are looked up in the ESPREC
    // table that the hook loaded. A found item whose TIPO is not "1" is logged as error 47, yet
    // the record is still written. substr(0, 8) does not throw on a shorter code.
    const std::string item = frame.generalizeParamCode(localItem);
    if (const auto found = frame.findParameter(digitsOnly(item.substr(0, 8))))
        if (trim(frame.parameterTable().text(*found, "TIPO")) != "1")
            frame.logError(47, localItem, kPostingSolution,
                           "O Código \"" + localItem + "\" não pode receber lançamentos.",
                           "Cd_ItemReceitaGestor");
    // The year comes from the period on the form, not from the rows.
    record.set("ANO", std::to_string(frame.periodYear()))
        .set("UNIDADE", frame.unitCode())
        .set("Cd_ItemReceitaGestor", digitsOnly(localItem));
    return true;
}

const SigfisFile& prevRecFile() {
    // The hook loads ESPREC, the table that prevRecRow looks codes up in.
    static const SigfisFile file{&prevRecLayout(), prevRecQuery,
                                 [](WriterContext& frame) { frame.loadParameterTable("ESPREC"); },
                                 prevRecRow};
    return file;
}

void writePrevRec(WriterContext& frame) {
    writeSigfisFile(frame, prevRecFile());
}

} // namespace

const CatalogEntry& prevRecEntry() {
    static const CatalogEntry entry{"PrevRec.txt", "08. Orçamento/Previsão Receita",
                                    Listing::Selectable, &prevRecLayout(), writePrevRec};
    return entry;
}

} // namespace tcerj::sigfis
