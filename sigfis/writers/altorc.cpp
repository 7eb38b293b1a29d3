// AltOrc.txt: the month's budget alterations (allocation movements by decree), per
// allocation line and decree.
#include "common/field_fill.h"
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"

namespace tcerj::sigfis {
namespace {

// Leaving out the four dates ALT, DTLAN, DTLEI and PUBLICACAO, the listed widths add up to 194 of
// the 226 declared. The constant 1 sits between TIPO and TIPO_ALTERACAO.
const FileLayout& altOrcLayout() {
    static const FileLayout layout("AltOrc.txt", 226,
                                   {
                                       digits("UNIDADE", 4),
                                       digits("PROJATIV", 4),
                                       digits("TIPO", 1),
                                       constant("1", 1),
                                       digits("TIPO_ALTERACAO", 2),
                                       digits("DECRETO", 16),
                                       digits("cd_UnidadeOrcamentaria", 4),
                                       digits("CATEC", 8),
                                       digits("FONCODIGO", 4),
                                       digits("FUNCAO", 2),
                                       digits("ANO", 4),
                                       digits("SUBFUNCAO", 4),
                                       digits("PROGRAMA", 4),
                                       date("ALT"),
                                       amount("VALOR", 16),
                                       digits("MES", 6),
                                       date("DTLAN"),
                                       text("HISTORICO", 100),
                                       clean("LEI", 10),
                                       date("DTLEI"),
                                       digits("ORGAO", 4),
                                       date("PUBLICACAO"),
                                   });
    return layout;
}

SqlQuery altOrcQuery(WriterContext& frame) {
    // Gives one row per allocation line, decree, direction (IE) and day, with VALOR and DOTAC
    // summed over the group. Only this company's lines are read, because a NULL company never
    // equals the bound value. LEI and DTLEI repeat the decree number and the alteration date, and
    // PUBLICACAO is the decree's own date, so each of those layout fields has a column of its
    // name. ESPECIAL and DOTAC are read only to choose the kind.
    return {R"sql(
        SELECT
          C.EMPRESA,
          C.PROJATIV,
          case
            when TP.TIPO IN('1','2','3') then TP.TIPO
            else '3'
          end as TIPO,
          B.IE,
          B.DECRETO,
          C.CATEC,
          C.FONCODIGO,
          C.FUNCAO,
          C.SUBFUNCAO,
          C.PROGRAMA,
          B.DTLAN AS ALT,
          D.DTLAN,
          D.HISTORICO,
          B.DECRETO AS LEI,
          B.DTLAN AS DTLEI,
          D.DTLAN AS PUBLICACAO,
          (C.PODER||C.ORGAO) AS ORGAO,
          COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)) AS cd_UnidadeOrcamentaria,
          EXTRACT(YEAR FROM B.DTLAN) AS ANO,
          EXTRACT(MONTH FROM B.DTLAN) AS MES,
          C.ESPECIAL,
          SUM(B.VALOR) AS VALOR,
          SUM(C.DOTAC) AS DOTAC
        FROM
          DESDIS C
          INNER JOIN DESALD     B ON B.FICHA   = C.FICHA
          INNER JOIN CADDECRETO D ON D.DECRETO = B.DECRETO
          INNER JOIN TABUNIDADE U ON U.CODLO   = C.CODLO
          INNER JOIN TABPROJATIV TP ON TP.PROJATIV = C.PROJATIV
        WHERE
        (C.EMPRESA = ?)
          AND (B.DTLAN >= ? AND B.DTLAN <= ?)
        GROUP BY
          C.EMPRESA, C.PROJATIV, TIPO, B.IE, B.DECRETO, C.CATEC, C.FONCODIGO, C.FUNCAO,
          C.SUBFUNCAO, C.PROGRAMA, B.DTLAN, D.DTLAN, D.HISTORICO, B.DECRETO,
          B.DTLAN, C.ORGAO, C.PODER,  COALESCE(U.CODAUDESP, SUBSTRING(U.CODLO FROM 1 FOR 4)),
        C.ESPECIAL
    )sql",
            {frame.entity(), frame.periodStart(), frame.periodEnd()}};
}

// The court's kind of a budget alteration. A line without initial allocation that is not
// marked "N" was opened by a special credit and has kinds of its own; an empty kind is sent
// as spaces.
std::string alterationKind(const Decimal& dotac, std::string_view especial, std::string_view ie,
                           const Decimal& valor) {
    // Zero counts as a decrease here, since only a strictly positive value is an increase.
    const bool increase = valor > Decimal(0);
    // A NULL ESPECIAL arrives as an empty string, which is not N, so a line with no allocation and
    // no mark takes this branch. For example, dotac 0, ie 1 and valor 500 give 4, while valor -500
    // gives 19.
    if (dotac.isZero() && especial != "N") {
        if (ie == "1")
            return increase ? "4" : "19";
        if (ie == "2")
            return "7";
        if (ie == "3")
            return "10";
        if (ie == "4")
            return "13";
        if (ie == "5")
            return "12";
        // Any other IE, 9 included, yields the empty kind on such a line, whereas an allocated
        // line sends 9 as 6 or 19.
        return "";
    }
    if (ie == "1" || ie == "9")
        return increase ? "6" : "19";
    if (ie == "2")
        return "9";
    if (ie == "3" || ie == "5")
        return "12";
    if (ie == "4")
        return "15";
    // Any IE not matched above, an empty one included, falls to 20 on a line that has an
    // allocation.
    return "20";
}

bool altOrcRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    // Sums over NULLs count as zero, as every amount of the files does.
    const Decimal valor = row.decimal("VALOR").value_or(Decimal(0));
    // DOTAC is only tested for zero, so a NULL sum and a zero sum take the same branch.
    const Decimal dotac = row.decimal("DOTAC").value_or(Decimal(0));
    // ESPECIAL is trimmed before it is compared with N, while IE is compared exactly as read.
    const std::string kind = alterationKind(dotac, row.textTrimmed("ESPECIAL").value_or(""),
                                            row.text("IE").value_or(""), valor);
    const std::string year = row.text("ANO").value_or("");
    // Pads the month to two digits, for example 3 to 03, so MES reads as the year text followed by
    // 03.
    const std::string month = zeroFill(row.text("MES").value_or(""), 2);
    // VALOR is sent without its sign because the kind already tells an increase from a decrease:
    // -1200.50 with IE 1 on an allocated line goes out as 1200.50 with kind 19. Line breaks in the
    // decree history become spaces before cleanText runs, so the 100-character field holds a
    // single line.
    record.set("UNIDADE", frame.unitCode())
        .set("TIPO_ALTERACAO", kind)
        .set("ANO", year)
        .set("VALOR", valor.isNegative() ? -valor : valor)
        .set("MES", year + month)
        .set("HISTORICO", cleanText(lineBreaksAsSpaces(row.text("HISTORICO").value_or(""))));
    return true;
}

const SigfisFile& altOrcFile() {
    // No preparation step runs before the query.
    static const SigfisFile file{&altOrcLayout(), altOrcQuery, {}, altOrcRow};
    return file;
}

void writeAltOrc(WriterContext& frame) {
    writeSigfisFile(frame, altOrcFile());
}

} // namespace

const CatalogEntry& altOrcEntry() {
    // Listed under menu path 09 as selectable, with no sixth value.
    static const CatalogEntry entry{"AltOrc.txt",
                                    "09. Informes/exec. orçamentária/Alteração Orçamentária",
                                    Listing::Selectable, &altOrcLayout(), writeAltOrc};
    return entry;
}

} // namespace tcerj::sigfis
