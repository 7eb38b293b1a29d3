// RecLanc.txt: the revenue collected in the month per local revenue item; deductions from
// revenue (local items beginning with 9) with their total's sign reversed.
#include "common/text_filters.h"
#include "sigfis/writers/accounting_support.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

// Widths 4+1+8+6+16 add up to the record length of 35.
const FileLayout& recLancLayout() {
    static const FileLayout layout("RecLanc.txt", 35,
                                   {
                                       digits("UNIDADE", 4),
                                       text("TIPO", 1),
                                       text("Cd_ItemReceitaGestor", 8),
                                       digits("MES", 6),
                                       amount("VALOR", 16),
                                   });
    return layout;
}

// One discriminator, the local code, for both branches: every collected row of the entity
// lands in exactly one of them, also an item without local or court code.
SqlQuery recLancQuery(WriterContext& frame) {
    // Parameters go in placeholder order for each branch: the two period bounds for RECEITA_NIVEL,
    // then the entity, and the same three again for the second branch.
    const long long entity = frame.entity();
    // COALESCE sends a null CODRE to the first branch, since '' differs from '9'. The second
    // branch takes only codes starting with 9 and negates their sum. HAVING drops items that net
    // to zero.
    return {R"sql(
        SELECT
          SUBSTRING(B.CODRE FROM 1 FOR 10) AS Cd_ItemReceitaGestor,
          SUM(A.MES) AS DOTAC
        FROM
          RECEITA_NIVEL(?, ?) A
          INNER JOIN RECDIS B ON B.FICHA = A.FICHA
        WHERE
          B.EMPRESA = ?
          AND COALESCE(SUBSTRING(B.CODRE FROM 1 FOR 1), '') <> '9'
        GROUP BY
          1
          HAVING SUM(A.MES) <> 0

        UNION

        SELECT
          SUBSTRING(B.CODRE FROM 1 FOR 10) AS Cd_ItemReceitaGestor,
          (SUM(A.MES)*-1) AS DOTAC
        FROM
          RECEITA_NIVEL(?, ?) A
          INNER JOIN RECDIS B ON B.FICHA = A.FICHA
        WHERE
          B.EMPRESA = ?
          AND SUBSTRING(B.CODRE FROM 1 FOR 1) = '9'
        GROUP BY
          1
          HAVING SUM(A.MES) <> 0
        ORDER BY 1
    )sql",
            {frame.periodStart(), frame.periodEnd(), entity, frame.periodStart(), frame.periodEnd(),
             entity}};
}

bool recLancRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    // A null total reads as zero. TIPO and VALOR split the sign: a sum of -80 in the first branch
    // writes TIPO "2" with 80, and a deduction summing 30, negated to -30, writes TIPO "2" with
    // 30.
    const Decimal total = row.decimal("DOTAC").value_or(Decimal{});
    const bool collected = total > Decimal{};
    const std::string localItem = row.text("Cd_ItemReceitaGestor").value_or("");
    const std::string item = frame.generalizeParamCode(localItem);
    // Same ESPREC lookup as PrevRec.txt, logged here as error 56; the record is still written.
    if (const auto found = frame.findParameter(digitsOnly(item.substr(0, 8))))
        if (trim(frame.parameterTable().text(*found, "TIPO")) != "1")
            frame.logError(56, localItem,
                           "INFORME NO MODULO CONTAS MENU \"RECEITA\" - \"FICHA DA RECEITA\" - "
                           "\"MANUTENCAO DAS FICHAS\", ORCAMENTARIO",
                           "CODIGO INVALIDO (" + localItem + ")", "Cd_ItemReceitaGestor");
    record.set("UNIDADE", frame.unitCode())
        .set("TIPO", collected ? "1" : "2")
        .set("Cd_ItemReceitaGestor", digitsOnly(localItem).substr(0, 8))
        .set("MES", yearMonth(frame.periodYear(), frame.periodMonth()))
        .set("VALOR", collected ? total : -total);
    return true;
}

const SigfisFile& recLancFile() {
    // The hook loads ESPREC, the table that recLancRow looks codes up in.
    static const SigfisFile file{&recLancLayout(), recLancQuery,
                                 [](WriterContext& frame) { frame.loadParameterTable("ESPREC"); },
                                 recLancRow};
    return file;
}

void writeRecLanc(WriterContext& frame) {
    writeSigfisFile(frame, recLancFile());
}

} // namespace

const CatalogEntry& recLancEntry() {
    static const CatalogEntry entry{"RecLanc.txt",
                                    "10. Informes/exec. orçamentária/Receita Arrecadada",
                                    Listing::Selectable, &recLancLayout(), writeRecLanc};
    return entry;
}

} // namespace tcerj::sigfis
