// Licitaca.txt: the procurements other than waivers whose award was approved in the month.
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/procurement_common.h"
#include "sigfis/writers/writers.h"

#include <array>
#include <utility>

namespace tcerj::sigfis {
namespace {

const FileLayout& licitacaLayout() {
    // The blank and constant fields hold positions that no column fills, so removing one shifts
    // every later field. CRITERIO and EXECUCAO take one character each.
    static const FileLayout layout("Licitaca.txt", 606,
                                   {
                                       digits("UNIDADE", 4),
                                       text("NUMLIC", 36),
                                       date("DTPUBL"),
                                       blank(8),
                                       text("IMPRENSA", 40),
                                       blank(50),
                                       clean("DISCR", 300),
                                       blank(16),
                                       digits("MODALIDADE", 2),
                                       blank(18),
                                       text("PROCESSO", 16),
                                       digits("MES", 6),
                                       amount("VALOR", 16),
                                       text("CRITERIO", 1),
                                       text("EXECUCAO", 1),
                                       constant("1", 1),
                                       blank(16),
                                       date("DTHOM"),
                                       blank(50),
                                       date("DTREAL"),
                                       digits("TIPO_HOMOLOGACAO", 1),
                                   });
    return layout;
}

// The "first" publication is the earliest one (undated ones last), so that its date and
// its vehicle are those of one publication and the same from run to run. The rows go out
// by procurement number.
SqlQuery licitacaQuery(WriterContext& frame) {
    // Parameter order is the entity, then destinationFilter's values for alias c, then the period
    // bounds. The period is matched on DTHOM, while MES and the ANO inside PROCESSO come from
    // DTENC.
    SqlQuery q;
    q.params.emplace_back(frame.entity());
    const std::string destination = procurement::destinationFilter(frame, "c", q.params);
    q.params.emplace_back(frame.periodStart());
    q.params.emplace_back(frame.periodEnd());
    // Rows with modality DIS1 or INE9 or with no DTADJ are excluded. DISTINCT removes the repeats
    // caused by joining one CADPRO row per item. TIPOEXECUCAO takes the lowest non-null value.
    // TIPO_HOMOLOGACAO maps COMP 4 to '2' and COMP 5 to '3'; any other COMP, null included,
    // becomes '1'.
    q.sql = R"sql(
        SELECT DISTINCT
          A.PROCLIC AS NUMLIC,
          A.MODLIC,
          A.DISCR7,
          A.DTENC,
          (SELECT FIRST 1 Z.TIPOEXECUCAO FROM CADPROLIC Z
            WHERE Z.NUMLIC = A.NUMLIC AND Z.TIPOEXECUCAO IS NOT NULL
            ORDER BY Z.TIPOEXECUCAO) AS TIPOEXECUCAO,
          (SELECT FIRST 1 P.dtpub FROM PUBLICLIC P WHERE P.NUMLIC = A.NUMLIC
            ORDER BY P.DTPUB NULLS LAST, P.CODIF, P.TIPOPUBL) AS DTPUBL,
          (SELECT FIRST 1 SUBSTRING(X.NOMFOR_FANT FROM 1 FOR 50) FROM PUBLICLIC P
            INNER JOIN DESFOR X ON X.CODIF = P.CODIF WHERE P.NUMLIC = A.NUMLIC
            ORDER BY P.DTPUB NULLS LAST, P.CODIF, P.TIPOPUBL) AS IMPRENSA,
          A.NROPUBL,
          A.DISCR,
          A.NUMPRO,
          EXTRACT(YEAR FROM A.DTENC) AS ANO,
          EXTRACT(MONTH FROM A.DTENC) AS MES,
          A.VALOR,
          A.DTHOM,
          A.DATAE,
          A.DTREAL,
          CASE WHEN A.COMP = 4 THEN '2'
               WHEN A.COMP = 5 THEN '3'
               ELSE '1'
          END AS TIPO_HOMOLOGACAO
        FROM
          CADPRO B
          INNER JOIN cadlic A on A.numlic = B.numlic
          INNER JOIN centrocusto C on C.codccusto = B.codccusto
        WHERE
          (A.modlic IS NULL OR A.modlic NOT IN ('DIS1','INE9'))
          AND A.DTADJ IS NOT NULL
          AND C.EMPRESA = ?
    )sql" + destination +
            R"sql(
          AND A.DTHOM >= ? AND A.DTHOM <= ?
        ORDER BY A.PROCLIC, A.DTHOM, A.NUMPRO, A.DTENC, A.DATAE
    )sql";
    return q;
}

using CodeTable = std::array<std::pair<const char*, const char*>, 8>;

// Maps MODLIC codes to court modality codes. A value not listed, such as DIS1, makes licitacaRow
// log error 57.
constexpr CodeTable kModalities = {{{"CON4", "1"},
                                    {"CON7", "2"},
                                    {"CCO2", "5"},
                                    {"CCO5", "6"},
                                    {"TOM3", "10"},
                                    {"TOM6", "12"},
                                    {"PP01", "14"},
                                    {"PE01", "15"}}};

// The keys are matched against DISCR7 character for character, so text without accents must stay
// without them.
constexpr std::array<std::pair<const char*, const char*>, 4> kCriteria = {
    {{"Menor Preco Global", "2"},
     {"Menor Preco Unitario", "3"},
     {"Melhor Tecnica", "4"},
     {"Tecnica e Preco", "7"}}};

// These keys carry accents, and the lookup requires them to match exactly.
constexpr std::array<std::pair<const char*, const char*>, 5> kExecutionKinds = {
    {{"Empreitada Integral", "2"},
     {"Empreitada por Preço Global", "4"},
     {"Empreitada por Preço Unitário", "5"},
     {"Tarefa", "6"},
     {"Contratação Integrada (RDC)", "9"}}};

// The code of a value in its table, compared exactly (case and accents); nullopt outside it.
template <std::size_t N>
std::optional<std::string> lookup(const std::array<std::pair<const char*, const char*>, N>& table,
                                  const std::optional<std::string>& value) {
    // A null value returns nullopt without a scan. Otherwise the first equal key wins, so "Tarefa"
    // gives "6" while "tarefa" gives nullopt.
    if (value)
        for (const auto& [key, code] : table)
            if (*value == key)
                return std::string(code);
    return std::nullopt;
}

// Both logged errors carry this solution text.
constexpr const char* kSolution = "INFORME NO MODULO COMPRAS OS DADOS DA LICITAÇÃO";

bool licitacaRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    const std::string numlic = row.text("NUMLIC").value_or("");
    // A code outside its table is sent blank and logged, never borrowed from another row.
    const auto modlic = row.text("MODLIC");
    // A null MODLIC also logs error 57, with empty parentheses.
    const auto modality = lookup(kModalities, modlic);
    if (!modality)
        frame.logError(57, numlic, kSolution,
                       "MODALIDADE DE LICITAÇÃO SEM CÓDIGO NO TCE (" + modlic.value_or("") + ")",
                       "MODALIDADE");
    const auto discr7 = row.text("DISCR7");
    // CRITERIO is looked up from DISCR7, the same column itemLicQuery tests for "GLOBAL". A
    // criterion such as "Menor Preco Global" is matched here only by its whole exact text.
    const auto criterion = lookup(kCriteria, discr7);
    if (!criterion)
        frame.logError(58, numlic, kSolution,
                       "CRITÉRIO DE JULGAMENTO SEM CÓDIGO NO TCE (" + discr7.value_or("") + ")",
                       "CRITERIO");
    // The field holds one character: "10" (any other kind) goes out as "1".
    const std::string execution = lookup(kExecutionKinds, row.text("TIPOEXECUCAO")).value_or("10");

    // DISCR has its line breaks turned into spaces. PROCESSO joins the cleaned NUMPRO, a slash and
    // the DTENC year, so NUMPRO "45" becomes "45/" followed by that year.
    record.set("UNIDADE", frame.unitCode())
        .set("NUMLIC", numlic)
        .set("DISCR", lineBreaksAsSpaces(row.text("DISCR").value_or("")))
        .set("MODALIDADE", modality)
        .set("PROCESSO",
             cleanText(row.text("NUMPRO").value_or("")) + "/" + row.text("ANO").value_or(""))
        .set("MES", yearMonth(row))
        .set("CRITERIO", criterion)
        .set("EXECUCAO", execution);
    // The row is written even when errors were logged for it.
    return true;
}

const SigfisFile& licitacaFile() {
    static const SigfisFile file{&licitacaLayout(), licitacaQuery, {}, licitacaRow};
    return file;
}

void writeLicitaca(WriterContext& frame) {
    writeSigfisFile(frame, licitacaFile());
}

} // namespace

const CatalogEntry& licitacaEntry() {
    // The entry is listed as Selectable and shares licitacaLayout with the writer.
    static const CatalogEntry entry{"Licitaca.txt", "01. Informes/Licitações", Listing::Selectable,
                                    &licitacaLayout(), writeLicitaca};
    return entry;
}

} // namespace tcerj::sigfis
