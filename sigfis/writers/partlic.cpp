// PartLic.txt: the participants of procurements closed in the month.
#include "common/documents.h"
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/procurement_common.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

// The field widths add up to the record length: 36+4+1+14+1+50+14+6+1 = 127.
const FileLayout& partLicLayout() {
    static const FileLayout layout("PartLic.txt", 127,
                                   {
                                       text("NUMLIC", 36),
                                       digits("UNIDADE", 4),
                                       digits("TIPO_PESSOA", 1),
                                       text("INSMF", 14),
                                       digits("PARTC", 1),
                                       clean("NOME", 50),
                                       blank(14),
                                       digits("MES", 6),
                                       text("VENCEDOR", 1),
                                   });
    return layout;
}

// After the procurement and the participant, the other columns order the rows, so that
// equal keys keep one order.
SqlQuery partLicQuery(WriterContext& frame) {
    SqlQuery q;
    // Parameters are pushed in the order of the placeholders. The entity for c.empresa comes
    // first, then the destination unit, which destinationFilter appends only when it adds its
    // clause, then the two period bounds. Pushing the dates first would bind them to the wrong
    // placeholders.
    q.params.emplace_back(frame.entity());
    const std::string destination = procurement::destinationFilter(frame, "c", q.params);
    q.params.emplace_back(frame.periodStart());
    q.params.emplace_back(frame.periodEnd());
    // The CADPRO join gives one row per matching CADPRO row of the procurement, and DISTINCT folds
    // those repeats back to one row per participant. The month is filtered on the closing date
    // DTENC, while ANO and MES come from DATAE. ORDER BY 5, 6, 4, 7 stands for ANO, MES, NOME,
    // STATUS.
    q.sql = R"sql(
        SELECT DISTINCT
          CADLIC.PROCLIC AS NUMLIC,
          DESFOR.INSMF,
          CAST('3' AS VARCHAR(1)) AS PARTC,
          PROLIC.NOME,
          EXTRACT(YEAR FROM CADLIC.DATAE) AS ANO,
          EXTRACT(MONTH FROM CADLIC.DATAE) AS MES,
          PROLIC.STATUS,
          DESFOR.CODIF
        FROM
           PROLIC
          INNER JOIN CADLIC ON CADLIC.NUMLIC = PROLIC.NUMLIC
          INNER JOIN DESFOR ON DESFOR.CODIF= PROLIC.CODIF
          INNER JOIN CADPRO D on D.NUMLIC = CADLIC.NUMLIC
          INNER JOIN centrocusto C on C.codccusto = D.codccusto
        WHERE
          (CADLIC.DTENC IS NOT NULL)
          AND c.empresa = ?
    )sql" + destination +
            R"sql(
          AND (CADLIC.DTENC >= ?  AND CADLIC.DTENC <= ?)
        ORDER BY CADLIC.PROCLIC, DESFOR.CODIF, 5, 6, 4, 7
    )sql";
    return q;
}

// This check, like every other, marks the file as written with errors.
bool partLicRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    const std::string insmf = row.text("INSMF").value_or("");
    // An invalid document is logged as error 45 against the supplier's CODIF, but the row is still
    // written with whatever digits the document has.
    if (!isValidCpfCnpj(insmf)) {
        const std::string codif = row.text("CODIF").value_or("");
        frame.logError(45, codif,
                       "INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES\" ",
                       procurement::invalidDocumentError(codif), "INSMF");
    }
    // A trimmed STATUS of "A" marks the winner; any other value, or none, writes "N".
    const bool winner = row.textTrimmed("STATUS").value_or("") == "A";
    record.set("UNIDADE", frame.unitCode())
        .set("TIPO_PESSOA", procurement::personKind(insmf))
        .set("INSMF", digitsOnly(insmf))
        .set("MES", yearMonth(row))
        .set("VENCEDOR", std::string(winner ? "S" : "N"));
    return true;
}

const SigfisFile& partLicFile() {
    // Built once on the first call; no before-query step is needed.
    static const SigfisFile file{&partLicLayout(), partLicQuery, {}, partLicRow};
    return file;
}

void writePartLic(WriterContext& frame) {
    writeSigfisFile(frame, partLicFile());
}

} // namespace

const CatalogEntry& partLicEntry() {
    static const CatalogEntry entry{"PartLic.txt", "05. Informes/Licitações/Participantes",
                                    Listing::Selectable, &partLicLayout(), writePartLic};
    return entry;
}

} // namespace tcerj::sigfis
