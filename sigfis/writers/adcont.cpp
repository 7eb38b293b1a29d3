// AdCont.txt: the contract amendments dated in the month, once per budget line of the
// amended contract's commitments.
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"
#include "sigfis/writers/year_month.h"

namespace tcerj::sigfis {
namespace {

// Built once on the first call. The reference stays valid for the whole run, so the file and
// catalog entries below can keep its address. Leaving out the four dates, the listed widths add up
// to 428 of the 460 declared.
const FileLayout& adContLayout() {
    // Most field names match the query's column aliases, such as ORGAO, TIPO and
    // cd_UnidadeOrcamentaria. adContRow itself sets only UNIDADE, MES and DTLAN_2.
    static const FileLayout layout("AdCont.txt", 460,
                                   {
                                       digits("UNIDADE", 4),
                                       text("CONTRATO", 26),
                                       clean("TERMO", 16),
                                       clean("DESCRICAO", 50),
                                       blank(50),
                                       date("DTLAN"),
                                       date("DATAENCERRAMENTO"),
                                       clean("VEICPUB", 50),
                                       date("DTPUBL"),
                                       amount("VALOR", 16),
                                       blank(120),
                                       text("MES", 6),
                                       date("DTLAN_2"),
                                       digits("ORGAO", 4),
                                       digits("cd_UnidadeOrcamentaria", 4),
                                       clean("PROGRAMA", 4),
                                       digits("TIPO", 1),
                                       clean("PROJATIV", 4),
                                       clean("FLEGAL", 50),
                                       constant("S", 1),
                                       text("ANO", 4),
                                       constant("00", 4),
                                       clean("FUNCAO", 2),
                                       digits("CATEC", 8),
                                       clean("SUBFUNCAO", 4),
                                   });
    return layout;
}

// Sorted by amendment, then by budget line, so that the same data always gives the same file.
SqlQuery adContQuery(WriterContext& frame) {
    // Each amendment comes once per distinct budget line (DESDIS row) reached through the
    // contract's commitments, and DISTINCT folds together the commitments that share a line. Lines
    // with a NULL company pass the company test. A TIPO outside 1 to 3, NULL included, becomes 3.
    // The ORDER BY positions read contract, term, ORGAO, unit, program, project, ACAO, FUNCAO,
    // CATEC and SUBFUNCAO, then company. The three parameters bind to the ? marks in the order
    // entity, start, end.
    return {R"sql(
        SELECT DISTINCT
          DD.EMPRESA,
          AD.CONTRATO,
          AD.TERMO,
          CAST(SUBSTRING(AD.DESCRICAO FROM 1 FOR 50) AS VARCHAR(50)) AS DESCRICAO,
          AD.DTLAN,
          AD.DATAENCERRAMENTO,
          CO.VEICPUB,
          CO.DTPUBL,
          COALESCE(AD.VALOR, 0) AS  VALOR ,
          (DD.PODER||DD.ORGAO) AS ORGAO,
          COALESCE(TU.CODAUDESP, SUBSTRING(TU.CODLO FROM 1 FOR 4)) AS cd_UnidadeOrcamentaria,
          DD.PROGRAMA, TP.PROJATIV,
          case
            when TP.TIPO IN('1','2','3') then TP.TIPO
            else '3'
          end as TIPO,
          CO.FLEGAL,
          DD.ACAO, DD.FUNCAO, DD.CATEC, DD.SUBFUNCAO,
          EXTRACT(YEAR FROM AD.DTLAN) AS ANO, EXTRACT(MONTH FROM AD.DTLAN) AS MES
        FROM
          CONTRATOSADITAMENTO AD
          INNER JOIN CONTRATOS      CO ON CO.CODIGO = AD.CONTRATO
          INNER JOIN DESPES DP      ON DP.CONTRATO  = CO.CODIGO
          INNER JOIN DESDIS DD      ON DD.FICHA     = DP.FICHA
          INNER JOIN TABUNIDADE TU  ON TU.CODLO     = DD.CODLO
          INNER JOIN TABPROJATIV TP ON TP.PROJATIV  = DD.PROJATIV
        WHERE
          (DD.EMPRESA = ? OR DD.EMPRESA IS NULL)
          AND AD.DTLAN >= ? AND AD.DTLAN <= ?
        ORDER BY 2, 3, 10, 11, 12, 13, 16, 17, 18, 19, 1
    )sql",
            {frame.entity(), frame.periodStart(), frame.periodEnd()}};
}

// Always returns true. UNIDADE comes from the context rather than from the query, and the
// amendment's DTLAN is written a second time into DTLAN_2.
bool adContRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    record.set("UNIDADE", frame.unitCode())
        .set("MES", yearMonthWhenDated(row))
        .set("DTLAN_2", row.date("DTLAN"));
    return true;
}

const SigfisFile& adContFile() {
    // The empty third slot means no preparation step runs before the query, unlike ContaCont,
    // which loads the PLANO parameter table there.
    static const SigfisFile file{&adContLayout(), adContQuery, {}, adContRow};
    return file;
}

void writeAdCont(WriterContext& frame) {
    writeSigfisFile(frame, adContFile());
}

} // namespace

const CatalogEntry& adContEntry() {
    // Lists the file under menu path 25 as selectable, with the layout and writer above. AdConv
    // and ContaCont pass a sixth value here, and this entry does not.
    static const CatalogEntry entry{"AdCont.txt", "25. Informes/Contratos/Aditivos",
                                    Listing::Selectable, &adContLayout(), writeAdCont};
    return entry;
}

} // namespace tcerj::sigfis
