// Processo.txt: the payment processes, the month's apportioned payments per commitment,
// payment order and day.
#include "common/documents.h"
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/payment_common.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

// The fixed-width fields add up to 199, leaving 16 of the 215 characters for the two dates.
const FileLayout& processoLayout() {
    static const FileLayout layout("Processo.txt", 215,
                                   {
                                       digits("UNIDADE", 4),
                                       digits("cd_UnidadeOrcamentaria", 4),
                                       digits("NEMPG", 10),
                                       date("DTLAN"),
                                       clean("ORDPG", 20),
                                       digits("ANO", 4),
                                       text("PESSOA", 1),
                                       text("INSMF", 20),
                                       clean("NOME", 50),
                                       blank(50),
                                       date("DTLAN_PAGAMENTO"),
                                       amount("VALOR", 16),
                                       text("COMPETENCIA", 6),
                                       digits("ORGAO", 4),
                                       constant(payment::kTrailingZero, 10),
                                   });
    return layout;
}

// By commitment; then by day, order and sub-commitment and the remaining columns, so the same
// data gives the same file.
SqlQuery processoQuery(WriterContext& frame) {
    // Apportioned payment rows that share commitment, unit, order, supplier, sub-commitment,
    // payment day, commitment kind and organ are summed into one record. Allocations without an
    // entity are taken as well as the entity's own, but only EXTRA = 'N' ones and only commitments
    // with VADEM above zero. The budget unit falls back to the first four characters of CODLO when
    // CODAUDESP is null. ORDER BY 1, 3, 4, 6, 7, 12, 13, 14 stands for EMPRESA,
    // cd_UnidadeOrcamentaria, DATAE, INSMF, NOME, TPEM, ORGAO, VALOR.
    return {R"sql(
        SELECT
          C.EMPRESA,
          A.NEMPG, COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS cd_UnidadeOrcamentaria,
          B.DATAE,
          A.ORDPG,
          D.INSMF,
          D.NOME,
          EXTRACT(YEAR FROM A.DTLAN) AS ANO,
          EXTRACT(MONTH FROM A.DTLAN) AS MES,
          A.NUMSUB,
          A.DTLAN,
          B.TPEM,
          (C.PODER||C.ORGAO) AS ORGAO,
          SUM(A.VALOR) AS VALOR
        FROM
          RATEIO_PAGAMENTO A
          INNER JOIN DESPES B ON B.PKEMP = A.PKEMP
          INNER JOIN DESFOR D ON D.CODIF = B.CODIF
          INNER JOIN DESDIS C ON C.FICHA = B.FICHA
          INNER JOIN DESCON E ON E.CONTA = A.CONTA
          INNER JOIN TABUNIDADE U ON U.CODLO = C.CODLO
        WHERE
          (C.EMPRESA = ? OR C.EMPRESA IS NULL)
          AND (A.DTLAN >= ? AND A.DTLAN <= ?)
          AND (C.EXTRA = 'N')
          AND (B.VADEM > 0)
        GROUP BY
          C.EMPRESA, A.NEMPG, COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) ,
          B.DATAE, A.ORDPG, D.INSMF, D.NOME, A.NUMSUB, A.DTLAN, B.TPEM,
        (C.PODER||C.ORGAO)
        ORDER BY A.NEMPG, A.DTLAN, A.ORDPG, A.NUMSUB, 1, 3, 4, 6, 7, 12, 13, 14
    )sql",
            {frame.entity(), frame.periodStart(), frame.periodEnd()}};
}

// Never skips a row: it returns true for every one.
bool processoRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    const std::string document = row.text("INSMF").value_or("");
    // PESSOA uses the same codes as procurement::personKind, and INSMF keeps only the document's
    // digits.
    record.set("UNIDADE", frame.unitCode())
        .set("PESSOA", personKind(document, "1", "2"))
        .set("INSMF", digitsOnly(document))
        .set("DTLAN_PAGAMENTO", row.date("DTLAN"))
        .set("COMPETENCIA", yearMonth(row, "ANO", "MES"));
    return true;
}

const SigfisFile& processoFile() {
    // Built once on the first call, with no before-query step.
    static const SigfisFile file{&processoLayout(), processoQuery, {}, processoRow};
    return file;
}

void writeProcesso(WriterContext& frame) {
    writeSigfisFile(frame, processoFile());
}

} // namespace

const CatalogEntry& processoEntry() {
    static const CatalogEntry entry{
        "Processo.txt",      "48. Informes Mensais/Empenho/Pagamento/Processo Pagamento",
        Listing::Selectable, &processoLayout(),
        writeProcesso,       3};
    return entry;
}

} // namespace tcerj::sigfis
