// Empenho.txt: the commitments made in the month, with their supplier, budget line,
// procurement, contract and agreement. Contracts and procurement numbers that the registers
// do not know, and suppliers without a valid CPF/CNPJ, are logged; the record is written
// all the same.
#include "common/documents.h"
#include "common/field_fill.h"
#include "common/text_filters.h"
#include "sigfis/prepared_lookup.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/execution_fields.h"
#include "sigfis/writers/writers.h"

#include <optional>

namespace tcerj::sigfis {
namespace {

const FileLayout& empenhoLayout() {
    // PRODU is 255 wide, but the query cuts the description to 250 characters and the row pads it
    // to 250. The last 5 positions are therefore never filled from the text.
    static const FileLayout layout("Empenho.txt", 1054,
                                   {
                                       digits("UNIDADE", 4),
                                       digits("cd_UnidadeOrcamentaria", 4),
                                       digits("NEMPG", 10),
                                       text("NUMLIC", 36),
                                       digits("ANO", 4),
                                       digits("TIPO_PROJATIV", 1),
                                       digits("PROJATIV", 4),
                                       digits("FONCODIGO", 4),
                                       blank(14),
                                       digits("CATEC", 8),
                                       amount("VADEM", 16),
                                       text("PRODU", 255),
                                       text("TIPO_EMPENHO", 1),
                                       date("DATAE"),
                                       blank(16),
                                       clean("NOME", 50),
                                       digits("MES", 6),
                                       text("INSMF", 14),
                                       text("TIPO_PESSOA", 1),
                                       digits("ORGAO", 4),
                                       blank(16),
                                       constant("0", 1),
                                       digits("FUNCAO", 2),
                                       digits("SUBFUNCAO", 4),
                                       digits("PROGRAMA", 4),
                                       blank(2),
                                       clean("NU_CONVENIO", 16),
                                       clean("NU_TERMOPARCERIA", 16),
                                       text("FLAG_CONVENIO", 1),
                                       text("FLAG_TERMOPARCERIA", 1),
                                       blank(16),
                                       blank(1),
                                       text("TCERJ_CONTRATO", 2),
                                       text("TCERJ_DESC_CONTRATO", 255),
                                       text("TCERJ_LICITACAO", 2),
                                       text("TCERJ_DESC_LICITACAO", 255),
                                   });
    return layout;
}

// The commitment number breaks ties between lines without entity and the entity's own.
SqlQuery empenhoQuery(WriterContext& frame) {
    // The filter is either empty or a condition on the supplier's C.INSMF. It has no placeholders,
    // so the three parameters below keep their order.
    const std::string procurementFilter = extraFilter(frame);
    // Lines whose allocation has no entity are included. VADEM >= 0 keeps out the negative DESPES
    // rows, which EstorEmp.txt sends as reversals. Parameters go in placeholder order: entity,
    // period start, period end. The filter is spliced between the date condition and ORDER BY.
    return {R"sql(
        SELECT
          B.EMPRESA,
          COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS cd_UnidadeOrcamentaria,
          A.NEMPG,
          A.PROCLIC AS NUMLIC,
          B.PROJATIV,
          case
            when TP.TIPO IN('1','2','3') then TP.TIPO
            else '3'
          end as TIPO_PROJATIV,
          B.FONCODIGO,
          B.CATEC,
          A.VADEM,
          CAST(Substring(A.PRODU from 1 for 250) as varchar(250)) as PRODU,
          A.TPEM,
          A.DATAE,
          A.CONTRATO,
          C.NOME,
          EXTRACT(YEAR FROM A.DATAE) AS ANO, EXTRACT(MONTH FROM A.DATAE) AS MES,
          C.INSMF,
          (B.PODER||B.ORGAO) AS ORGAO,
          B.FUNCAO,
          B.SUBFUNCAO,
          B.PROGRAMA,
          C.CODIF,
          D.NUMCONV AS NU_CONVENIO,
          '' AS NU_TERMOPARCERIA,
          TCERJ_LICITACAO,
          TCERJ_DESC_LICITACAO,
          TCERJ_CONTRATO,
          TCERJ_DESC_CONTRATO
        FROM
          DESPES A
          INNER JOIN DESDIS B
            ON B.FICHA = A.FICHA
          INNER JOIN DESFOR C
            ON C.CODIF = A.CODIF
          INNER JOIN TABUNIDADE U ON U.CODLO = B.CODLO
          INNER JOIN TABPROJATIV TP ON TP.PROJATIV = B.PROJATIV
          LEFT  JOIN CADCONV D    ON D.CONVENIO = A.CONVENIO
        WHERE
          (B.EMPRESA = ? OR B.EMPRESA IS NULL)
          AND (A.VADEM >= 0) AND (B.EXTRA = 'N')
          AND (A.DATAE >= ? AND A.DATAE <= ?)
    )sql" + procurementFilter +
                "ORDER BY A.NEMPG, A.PKEMP",
            {frame.entity(), frame.periodStart(), frame.periodEnd()}};
}

// The registers a commitment's contract and procurement number must be found in.
struct EmpenhoLookups {
    // Each query is prepared once against the context. The parameter is cast to the register's key
    // type: VARCHAR(16) for contracts and VARCHAR(20) for procurement numbers.
    explicit EmpenhoLookups(WriterContext& c)
        : contract(c, R"sql(
            SELECT CONTRATOS.CODIGO FROM CONTRATOS
            WHERE CONTRATOS.CODIGO = CAST(? AS VARCHAR(16))
        )sql"),
          procurement(c, R"sql(
              SELECT CADLIC.PROCLIC AS NUMLIC FROM CADLIC
              WHERE CADLIC.PROCLIC = CAST(? AS VARCHAR(20))
          )sql"),
          formerProcurement(c, R"sql(
              SELECT A.PROCLIC AS NUMLIC FROM CADLICITACAO A
              WHERE A.PROCLIC = CAST(? AS VARCHAR(20))
          )sql") {}
    // The CONTRATOS register, matched on CODIGO.
    PreparedLookup contract;
    // The CADLIC register, searched first for a procurement number.
    PreparedLookup procurement;
    // The CADLICITACAO register. It is searched only when CADLIC has no match.
    PreparedLookup formerProcurement;
};

// TPEM "OR" maps to "3" and "GL" maps to "2". Any other value, including an empty one, gives "1".
std::string commitmentKind(std::string_view tpem) {
    if (tpem == "OR")
        return "3";
    if (tpem == "GL")
        return "2";
    return "1";
}

// The three checks are independent, so one commitment can log up to three errors, all with code
// 26. None of them stops the record from being written.
void checkCommitment(WriterContext& frame, EmpenhoLookups& lookups, const db::ResultSet& row,
                     const std::string& numlic) {
    const std::string codif = row.text("CODIF").value_or("");
    const std::string nempg = row.text("NEMPG").value_or("");
    const std::string contract = row.text("CONTRATO").value_or("");
    if (!isValidCpfCnpj(row.text("INSMF").value_or("")))
        frame.logError(26, codif,
                       "INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES\" ",
                       "CPF/CNPJ INVALIDO (COD. " + codif + ")", "INSMF");
    // An empty CONTRATO is not looked up, so commitments without a contract log nothing here.
    if (!contract.empty() && !lookups.contract.exists({contract}))
        frame.logError(26, "COD. " + contract + " - EMP. " + nempg,
                       "INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"CONTRATOS\" ",
                       "NUMERO DO CONTRATO NAO ENCONTRADO (COD. " + contract + " - EMP. " + nempg +
                           ")");
    // The && chain short-circuits. The former register is only queried when CADLIC misses, and
    // neither is queried when the number is omitted or empty.
    if (!frame.omitsProcurementNumber() && !numlic.empty() &&
        !lookups.procurement.exists({numlic}) && !lookups.formerProcurement.exists({numlic}))
        frame.logError(26, "COD. " + numlic + " - EMP. " + nempg,
                       "INFORME NO MODULO COMPRAS MENU \"LICITACOES\"",
                       "NUMERO DA LICITACAO NAO ENCONTRADO (COD. " + numlic + " - EMP. " + nempg +
                           ")",
                       "NUMLIC");
}

// When omitsProcurementNumber() holds, NUMLIC is written blank and the procurement check above is
// skipped. PRODU has its line breaks turned into spaces before cleaning. INSMF keeps only its
// digits, while TIPO_PESSOA is derived from the raw value. Each flag is "S" when its number is
// non-blank and "N" otherwise.
bool empenhoRow(WriterContext& frame, EmpenhoLookups& lookups, db::ResultSet& row, Record& record) {
    const std::string numlic = row.text("NUMLIC").value_or("");
    const std::string insmf = row.text("INSMF").value_or("");
    checkCommitment(frame, lookups, row, numlic);
    record.set("UNIDADE", frame.unitCode())
        .set("NUMLIC", frame.omitsProcurementNumber() ? std::string() : numlic)
        .set("PRODU", padRight(250, cleanText(lineBreaksAsSpaces(row.text("PRODU").value_or("")))))
        .set("TIPO_EMPENHO", commitmentKind(row.text("TPEM").value_or("")))
        .set("MES", yearMonth(row))
        .set("INSMF", digitsOnly(insmf))
        .set("TIPO_PESSOA", personKind(insmf, "1", "2"))
        .set("FLAG_CONVENIO", isBlank(row.text("NU_CONVENIO").value_or("")) ? "N" : "S")
        .set("FLAG_TERMOPARCERIA", isBlank(row.text("NU_TERMOPARCERIA").value_or("")) ? "N" : "S");
    return true;
}

// The lookups live as long as the file: prepared once, before the first row.
void writeEmpenho(WriterContext& frame) {
    // EmpenhoLookups needs the context to be built, so the optional starts empty. The preparation
    // callback emplaces it, and the row callback dereferences it, relying on preparation having
    // run first.
    std::optional<EmpenhoLookups> lookups;
    // Unlike the other files, this SigfisFile is not static. Its lambdas capture the local
    // optional by reference, so the file must not outlive this call.
    const SigfisFile file{&empenhoLayout(), empenhoQuery,
                          [&lookups](WriterContext& f) { lookups.emplace(f); },
                          [&lookups](WriterContext& f, db::ResultSet& row, Record& record) {
                              return empenhoRow(f, *lookups, row, record);
                          }};
    writeSigfisFile(frame, file);
}

} // namespace

const CatalogEntry& empenhoEntry() {
    // The entry holds the file name, the menu label and the shared layout, and names writeEmpenho
    // as the writer.
    static const CatalogEntry entry{"Empenho.txt",       "14. Informes/exec. orçamentária/Empenhos",
                                    Listing::Selectable, &empenhoLayout(),
                                    writeEmpenho,        8};
    return entry;
}

} // namespace tcerj::sigfis
