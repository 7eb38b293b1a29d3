// Retencao.txt: the retentions made on payments in the month, per commitment, bank account
// and day.
#include "sigfis/writers/accounting_support.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

// The fields other than DTPAG take 126 of the 134 characters, with a fixed ten-character zero
// column before CONTA_CORRENTE.
const FileLayout& retencaoLayout() {
    static const FileLayout layout("Retencao.txt", 134,
                                   {
                                       digits("UNIDADE", 4),
                                       digits("cd_UnidadeOrcamentaria", 4),
                                       digits("NEMPG", 10),
                                       digits("ANO", 4),
                                       digits("EXERCICIO", 4),
                                       date("DTPAG"),
                                       text("CONTA", 34),
                                       amount("VAREC", 16),
                                       digits("MES", 6),
                                       digits("ORGAO", 4),
                                       constant("         0", 10),
                                       text("CONTA_CORRENTE", 30),
                                   });
    return layout;
}

// Each part of the bank account coalesced, as the chart's file does, so that one missing
// part does not blank the whole account.
SqlQuery retencaoQuery(WriterContext& frame) {
    // Rows without a unit or a DESCON_DETALHE match drop out through the inner joins. The LEFT
    // JOINs keep retentions whose account or court chart line is missing. VAREC is summed over the
    // first thirteen columns, and only lines with EXTRA = 'N' are taken. A.DTLAN appears twice,
    // once as DTPAG.
    return {R"sql(
        SELECT
          C.EMPRESA,
          G.BALCO as cd_ContaContabil,
          G.CODIGO_TCE as nu_SequencialTC,
          DD.foncodigo,
          Coalesce(P.banco, '')||Coalesce(P.agencia, '')||Coalesce(P.conta, '') as contaCorrente,
          P.recur as descrCorrente,
          COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS cd_UnidadeOrcamentaria,
          B.NEMPG,
          A.DTLAN,
          B.DATAE,
          A.dtlan as DTPAG,
          (C.PODER||C.ORGAO) AS ORGAO,
          B.TPEM,
          EXTRACT(YEAR FROM A.DTLAN) AS ANO,
          EXTRACT(MONTH FROM A.DTLAN) AS MES,
          EXTRACT(YEAR FROM B.DATAE) AS EXERCICIO,
          SUM(A.VAREC) AS "VAREC"
        FROM
          RECEIT A
          INNER JOIN DESPES B
            ON B.PKEMP = A.PKEMP
          INNER JOIN DESFOR E
            ON E.CODIF = B.CODIF
          INNER JOIN DESDIS C
            ON C.FICHA = B.FICHA
          INNER JOIN TABUNIDADE U ON U.CODLO = C.CODLO
          INNER JOIN DESCON_DETALHE DD ON DD.CONTA = A.CONTA AND DD.CONTAD = A.CONTAD
          LEFT  JOIN DESCON P
            ON P.CONTA = DD.CONTA
          LEFT  JOIN CONPLA_TCE G ON G.BALCO = P.BALCO_TCE
        WHERE
          (C.EMPRESA = ? OR C.EMPRESA IS NULL) AND
          (A.DTLAN >= ? AND A.DTLAN <= ?) AND
          (C.EXTRA = 'N')
        GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13
        ORDER BY 8, 9, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13
    )sql",
            {frame.entity(), frame.periodStart(), frame.periodEnd()}};
}

// checkRowAccount supplies both the ledger digits and the bank account. MES joins the texts, so
// "2015" and "7" give "201507".
bool retencaoRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    const AccountCheck account = checkRowAccount(frame, row);
    record.set("UNIDADE", frame.unitCode())
        .set("CONTA", account.ledgerDigits)
        .set("MES", yearMonth(row.text("ANO").value_or(""), row.text("MES").value_or("")))
        .set("CONTA_CORRENTE", account.bankAccount);
    return true;
}

// The setup loads the PLANO parameter table once before any row is read.
const SigfisFile& retencaoFile() {
    static const SigfisFile file{&retencaoLayout(), retencaoQuery,
                                 [](WriterContext& frame) { frame.loadParameterTable("PLANO"); },
                                 retencaoRow};
    return file;
}

void writeRetencao(WriterContext& frame) {
    writeSigfisFile(frame, retencaoFile());
}

} // namespace

// The catalogue lists this file as selectable and shares its layout with the writer.
const CatalogEntry& retencaoEntry() {
    static const CatalogEntry entry{"Retencao.txt",
                                    "18. Informes/exec. orçamentária/Empenhos/Pagamentos/Retenções",
                                    Listing::Selectable, &retencaoLayout(), writeRetencao};
    return entry;
}

} // namespace tcerj::sigfis
