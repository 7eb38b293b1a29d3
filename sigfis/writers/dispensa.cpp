// Dispensa.TXT: the month's waivers and non-competitive awards, from the purchasing module,
// the waiver register and the commitments made without procurement.
#include "common/documents.h"
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/procurement_common.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

// Built once as a function-local static. DT_RETIF and DT_RETIF_2 are two fields that dispensaRow
// fills from one value.
const FileLayout& dispensaLayout() {
    static const FileLayout layout("Dispensa.TXT", 450,
                                   {
                                       digits("UNIDADE", 4),
                                       text("NUMDISP", 16),
                                       date("DT_PUBL"),
                                       text("INSMF", 14),
                                       clean("VEIC_PUBL", 120),
                                       text("CPF_RESP", 14),
                                       text("INICIO_MANDATO", 8),
                                       constant("1", 2),
                                       blank(14),
                                       blank(8),
                                       blank(2),
                                       blank(2),
                                       clean("OBJETO", 100),
                                       amount("VALOR", 16),
                                       text("BASE_LEGAL", 16),
                                       blank(30),
                                       text("ANOMES", 6),
                                       zeros("MODALIDADE", 1),
                                       blank(1),
                                       clean("NOME", 50),
                                       constant("5", 1),
                                       date("DT_RETIF"),
                                       date("DT_RETIF_2"),
                                       text("TIPO_PESSOA", 1),
                                   });
    return layout;
}

// INCISO_EMPENHO keeps the commitment's own basis apart from the register's code, so that
// "24II" is written as stored and never read as a code. A procurement's commitment and its
// first publication are the earliest ones, and the rows are ordered by every column, so
// that the file is the same from run to run.
SqlQuery dispensaQuery(WriterContext& frame) {
    // Read once, so the loop binds the same entity in all three branches.
    const std::int64_t entity = frame.entity();
    SqlQuery q;
    // Each of the three UNION branches ends with an entity test and a closed date range. The
    // entity, start and end are therefore pushed three times, filling the nine placeholders in
    // text order.
    for (int branch = 0; branch < 3; ++branch) {
        q.params.emplace_back(entity);
        q.params.emplace_back(frame.periodStart());
        q.params.emplace_back(frame.periodEnd());
    }
    // TB tags the source of each row. CADLIC: procurements of mode DIS1 or INE9 with an award
    // date, closed in the period; the basis is the earliest commitment's INCISO, falling back to
    // INCISO_TCE. DISPINEX: register rows started in the period, with their own publication data
    // and responsible CPF. DESPES: commitments above zero with no procurement, whose LICIT is
    // INEXIGIB or starts with DISPENSA, with EXTRA 'N', dated in the period. There NUMDISP is
    // proc/year, and DT_PUBL is set only for INCISO 24I or 24II.
    q.sql =
        R"sql(
        SELECT DISTINCT 'CADLIC' AS TB,
          A.PROCLIC AS NUMDISP, B.CODIF,
          (SELECT FIRST 1 CAST(Z.dtpub AS DATE) FROM publiclic Z WHERE Z.numlic = A.numlic
            ORDER BY Z.DTPUB NULLS LAST, Z.CODIF, Z.TIPOPUBL) AS DT_PUBL,
          COALESCE((SELECT FIRST 1 Z.INCISO FROM DESPES Z WHERE Z.NUMLIC = A.NUMLIC
            ORDER BY Z.PKEMP), A.INCISO_TCE) AS BASE_LEGAL,
          D.INSMF, D.NOME,
          (SELECT FIRST 1 Z.TIPOPUBL FROM publiclic Z WHERE Z.numlic = A.numlic
            ORDER BY Z.DTPUB NULLS LAST, Z.CODIF, Z.TIPOPUBL) AS VEIC_PUBL,
          (SELECT Z.CPF_AUTORID FROM TABEMPRESA Z WHERE Z.EMPRESA = A.EMPRESA) AS CPF_RESP,
          CASE WHEN A.MODLIC = 'DIS1' THEN '5' ELSE '6' END AS MODALIDADE,
          A.DISCR AS OBJETO, A.VALOR, CAST(A.dtreal AS DATE) AS DT_RETIF,
          EXTRACT(YEAR FROM A.datae)||RIGHT('00'||EXTRACT(MONTH FROM A.datae),2) AS ANOMES,
          (SELECT FIRST 1 Z.INCISO FROM DESPES Z WHERE Z.NUMLIC = A.NUMLIC
            ORDER BY Z.PKEMP) AS INCISO_EMPENHO
        FROM CADPRO B
        INNER JOIN CADLIC A ON A.NUMLIC = B.NUMLIC
        INNER JOIN DESFOR D ON D.CODIF = B.CODIF
        WHERE
          A.MODLIC IN ('DIS1', 'INE9')
          AND A.DTADJ IS NOT NULL
          AND A.EMPRESA = ?
          AND A.DTENC >= ? AND A.DTENC <= ?

        UNION

        SELECT DISTINCT 'DISPINEX' AS TB,
          A.NUMDISP, P.CODIF, CAST(A.DT_PUBL AS DATE) AS DT_PUBL, A.BALSE_LEGAL AS BASE_LEGAL,
          D.INSMF, D.NOME, A.VEIC_PUBL, A.CPF_RESP,
          A.MODALIDADE, A.OBJETO, A.VALOR, A.DT_RETIF,
          EXTRACT(YEAR FROM A.DT_INICIO)||RIGHT('00'||EXTRACT(MONTH FROM A.DT_INICIO),2) AS
        ANOMES,
          CAST(NULL AS VARCHAR(16)) AS INCISO_EMPENHO
        FROM DISPINEX A
        INNER JOIN PARTDISP P ON P.CODIGO = A.CODIGO
        INNER JOIN DESFOR D ON D.CODIF = P.CODIF
        WHERE
          (A.EMPRESA = ?)
          AND (A.DT_INICIO >= ? AND A.DT_INICIO <= ?)

        UNION

        SELECT DISTINCT 'DESPES' AS TB, A.proc||'/'||EXTRACT(YEAR FROM A.DATAE) AS NUMDISP,
        A.CODIF,
          (CASE WHEN A.INCISO IN ('24I', '24II') THEN CAST(A.DATAE AS DATE)
        ELSE CAST(NULL AS DATE) END) AS DT_PUBL,
          A.INCISO AS BASE_LEGAL, D.INSMF, D.NOME, '' AS VEIC_PUBL,
          (SELECT Z.CPF_AUTORID FROM TABEMPRESA Z WHERE Z.EMPRESA = B.EMPRESA) AS CPF_RESP,
          CASE WHEN A.LICIT LIKE '%INEXIG%' THEN '6' ELSE '5' END AS MODALIDADE,
          CAST(SUBSTRING(A.produ FROM 1 FOR 1080) AS VARCHAR(1080)) AS OBJETO,
          A.VADEM, CAST(A.DATAE AS DATE) AS DT_RETIF,
          EXTRACT(YEAR FROM A.DATAE)||RIGHT('00'||EXTRACT(MONTH FROM A.DATAE),2) AS ANOMES,
          A.INCISO AS INCISO_EMPENHO
        FROM DESPES A
        INNER JOIN DESDIS B ON B.FICHA = A.FICHA
        INNER JOIN DESFOR D ON D.CODIF = A.CODIF
        WHERE
         ((A.LICIT IN ('INEXIGIB')) OR (A.LICIT LIKE 'DISPENSA%'))
         AND B.EXTRA = 'N'
         AND A.NUMLIC IS NULL
         AND A.VADEM > 0
         AND B.EMPRESA = ?
         AND A.DATAE >= ? AND A.DATAE <= ?
        ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    )sql";
    // ORDER BY names all fifteen columns by position. UNION drops only rows equal in every column.
    // ANOMES pads the month: month 4 gives RIGHT('004', 2) = '04' after the year. MODALIDADE is
    // '5' for DIS1 and '6' otherwise in the CADLIC branch, and in the DESPES branch it is '6' only
    // when LICIT contains INEXIG.
    return q;
}

// The documents are judged by their digits: none is "empty", any other count or a wrong
// check digit is "invalid".
bool documentEmpty(std::string_view document) {
    // Trims first, then keeps only the digits. "  " and "./-" give empty, while "123" is not empty
    // and goes on to the validity check.
    return digitsOnly(trim(document)).empty();
}

// Shown when the supplier document is empty; an invalid one gets procurement::kSupplierSolution
// instead.
constexpr const char* kEmptySupplierSolution =
    "INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES OU INFORME "
    "FORNECEDOR PARA A LICITAÇÃO.";
// Shown when the responsible CPF is empty; an invalid CPF_RESP still gets
// procurement::kSupplierSolution.
constexpr const char* kEmptyResponsibleSolution =
    "INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES OU INFORME O CPF "
    "DO PARECER PARA A LICITAÇÃO.";

// The two documents are checked apart, so one row can log two errors. Both use code 19, are keyed
// by NUMDISP and name their own field. The else makes the empty and invalid cases exclusive, so an
// empty document logs only the empty message. The error text carries the supplier's CODIF for both
// documents.
void checkDocuments(WriterContext& frame, const std::string& numdisp, const std::string& codif,
                    const std::string& insmf, const std::string& cpfResp) {
    if (documentEmpty(insmf))
        frame.logError(19, numdisp, kEmptySupplierSolution,
                       "CPF/CNPJ VAZIO OU FORNECEDOR NÃO INFORMADO NA LICITAÇÃO (COD. " + codif +
                           ")",
                       "INSMF");
    else if (!isValidCpfCnpj(insmf))
        frame.logError(19, numdisp, procurement::kSupplierSolution,
                       procurement::invalidDocumentError(codif), "INSMF");
    if (documentEmpty(cpfResp))
        frame.logError(19, numdisp, kEmptyResponsibleSolution,
                       "CPF/CNPJ VAZIO OU PARECER NÃO INFORMADO NA LICITAÇÃO (COD. " + codif + ")",
                       "CPF_RESP");
    else if (!isValidCpfCnpj(cpfResp))
        frame.logError(19, numdisp, procurement::kSupplierSolution,
                       procurement::invalidDocumentError(codif), "CPF_RESP");
}

// A line break between two words of a free text leaves one space between them.
std::string freeText(const db::ResultSet& row, std::string_view column) {
    // A null column gives an empty string.
    return lineBreaksAsSpaces(row.text(column).value_or(""));
}

bool dispensaRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    const std::string numdisp = row.text("NUMDISP").value_or("");
    const std::string insmf = row.text("INSMF").value_or("");
    const std::string cpfResp = row.text("CPF_RESP").value_or("");
    // waiverLegalBasis gets three things: the branch tag, INCISO_EMPENHO still as an optional, and
    // BASE_LEGAL with null read as empty. INCISO_EMPENHO is null in every DISPINEX row, since that
    // branch casts NULL for it.
    const std::string basis =
        procurement::waiverLegalBasis(row.text("TB").value_or(""), row.text("INCISO_EMPENHO"),
                                      row.text("BASE_LEGAL").value_or(""));
    // Read once and written to both retification fields, so the two always match.
    const auto retified = row.date("DT_RETIF");
    // CPF_RESP comes from DISPINEX itself in that branch and from TABEMPRESA for the entity in the
    // other two. INICIO_MANDATO is frame.termStart with its non-digits removed, the same in every
    // row.
    record.set("UNIDADE", frame.unitCode())
        .set("NUMDISP", numdisp)
        .set("INSMF", digitsOnly(insmf))
        .set("VEIC_PUBL", freeText(row, "VEIC_PUBL"))
        .set("CPF_RESP", digitsOnly(cpfResp))
        .set("INICIO_MANDATO", digitsOnly(frame.termStart()))
        .set("OBJETO", freeText(row, "OBJETO"))
        .set("BASE_LEGAL", basis)
        .set("NOME", freeText(row, "NOME"))
        .set("DT_RETIF", retified)
        .set("DT_RETIF_2", retified)
        .set("TIPO_PESSOA", procurement::personKind(insmf));
    // The record is written whatever its documents hold.
    checkDocuments(frame, numdisp, row.text("CODIF").value_or(""), insmf, cpfResp);
    return true;
}

const SigfisFile& dispensaFile() {
    // No setup callback; the row handler keeps no state between rows.
    static const SigfisFile file{&dispensaLayout(), dispensaQuery, {}, dispensaRow};
    return file;
}

void writeDispensa(WriterContext& frame) {
    writeSigfisFile(frame, dispensaFile());
}

} // namespace

// Built once; it ties the menu path to this layout and writer.
const CatalogEntry& dispensaEntry() {
    static const CatalogEntry entry{"Dispensa.TXT", "08. Informes/Dispensas-Inexigibilidades",
                                    Listing::Selectable, &dispensaLayout(), writeDispensa};
    return entry;
}

} // namespace tcerj::sigfis
