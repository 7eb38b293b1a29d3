// AdConv.txt: the agreement amendments dated in the month, once per budget line of the
// commitments that carry the agreement's grant link.
#include "common/field_fill.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"
#include "sigfis/writers/year_month.h"

namespace tcerj::sigfis {
namespace {

const FileLayout& adConvLayout() {
    static const FileLayout layout("AdConv.txt", 805,
                                   {
                                       digits("UNIDADE", 4),
                                       clean("CONVENIO", 16),
                                       clean("TERMO", 16),
                                       blank(16),
                                       clean("DESCRICAO", 300),
                                       blank(50),
                                       date("DTLAN"),
                                       text("ENCERRAMENTO", 8),
                                       clean("LEGISLACAONUM", 100),
                                       blank(8),
                                       blank(50),
                                       date("DTPUB"),
                                       amount("VALOR", 16),
                                       constant("1", 2),
                                       blank(30),
                                       digits("MES", 6),
                                       date("DTLAN_2"),
                                       blank(120),
                                       digits("ORGAO", 4),
                                       digits("cd_UnidadeOrcamentaria", 4),
                                       digits("PROGRAMA", 4),
                                       digits("TIPO", 1),
                                       digits("PROJATIV", 4),
                                       digits("CATEC", 8),
                                       digits("FONCODIGO", 4),
                                       digits("ANO", 4),
                                       digits("FUNCAO", 2),
                                       digits("SUBFUNCAO", 4),
                                   });
    return layout;
}

// Sorted by amendment, then by budget line, so that the same data always gives the same file.
// The commitments only lead from the agreement's grant link to budget lines, and every
// commitment of a link joined before the DISTINCT folded them; joining the distinct
// (link, line) pairs instead gives the same rows without the fan-out (tens of thousands of
// commitments share a link at a large municipality).
SqlQuery adConvQuery(WriterContext& frame) {
    return {R"sql(
        SELECT DISTINCT
          DD.EMPRESA,
          AD.CONVENIO,
          AD.TERMO,
          CAST(SUBSTRING(AD.DESCRICAO FROM 1 FOR 300) AS VARCHAR(300)) AS DESCRICAO,
          AD.DTLAN,
          AD.DATAENCERRAMENTO,
          CO.LEGISLACAONUM,
          CO.DTPUB,
          AD.VALOR,
          (DD.PODER||DD.ORGAO) AS ORGAO,
          COALESCE(TU.CODAUDESP, SUBSTRING(TU.CODLO FROM 1 FOR 4)) AS cd_UnidadeOrcamentaria,
          DD.PROGRAMA, TP.PROJATIV,
          case
            when TP.TIPO IN('1','2','3') then TP.TIPO
            else '3'
          end as TIPO,
          CO.FONCODIGO,
          DD.FUNCAO,
          DD.CATEC,
          DD.SUBFUNCAO,
          EXTRACT(YEAR FROM AD.DTLAN) AS ANO,
          EXTRACT(MONTH FROM AD.DTLAN) AS MES
        FROM
          CADCONVADITAMENTO AD
          INNER JOIN CADCONV CO     ON CO.CONVENIO = AD.CONVENIO
          INNER JOIN (SELECT DISTINCT VINGRUPO, VINCODIGO, FICHA FROM DESPES) DP
            ON DP.VINGRUPO = CO.VINGRUPO AND DP.VINCODIGO = CO.VINCODIGO
          INNER JOIN DESDIS DD      ON DD.FICHA    = DP.FICHA
          INNER JOIN TABUNIDADE TU  ON TU.CODLO    = DD.CODLO
          INNER JOIN TABPROJATIV TP ON TP.PROJATIV = DD.PROJATIV
        WHERE
          (DD.EMPRESA = ? OR DD.EMPRESA IS NULL)
          AND AD.DTLAN >= ? AND AD.DTLAN <= ?
        ORDER BY 2, 3, 10, 11, 12, 13, 16, 17, 18, 1
    )sql",
            {frame.entity(), frame.periodStart(), frame.periodEnd()}};
}

// Day and month of the closing date with the fiscal year, whatever the closing date's own
// year; without a closing date the year keeps its place after four spaces.
std::string closing(const std::optional<Date>& date, const std::string& fiscalYear) {
    if (!date || date->isZero())
        return spaces(4) + fiscalYear;
    return intToZeroStr(date->day, 2) + intToZeroStr(date->month, 2) + fiscalYear;
}

bool adConvRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    record.set("UNIDADE", frame.unitCode())
        .set("ENCERRAMENTO", closing(row.date("DATAENCERRAMENTO"), frame.fiscalYear()))
        .set("MES", yearMonthWhenDated(row))
        .set("DTLAN_2", row.date("DTLAN"));
    return true;
}

const SigfisFile& adConvFile() {
    static const SigfisFile file{&adConvLayout(), adConvQuery, {}, adConvRow};
    return file;
}

void writeAdConv(WriterContext& frame) {
    writeSigfisFile(frame, adConvFile());
}

} // namespace

const CatalogEntry& adConvEntry() {
    static const CatalogEntry entry{"AdConv.txt",        "30. Informes/Convênios/Aditivos",
                                    Listing::Selectable, &adConvLayout(),
                                    writeAdConv,         7};
    return entry;
}

} // namespace tcerj::sigfis
