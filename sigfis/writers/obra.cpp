// Obra.txt: the public works registered in the month. The court's list never offers it.
#include "common/field_fill.h"
#include "common/number_format.h"
#include "common/text_filters.h"
#include "sigfis/sigfis_file.h"
#include "sigfis/writers/writers.h"

#include <charconv>

namespace tcerj::sigfis {
namespace {

// DATAINI_2 repeats DATAINI, because obraRow fills it from the same column. TIPO_OBRA and QUANT
// are text fields because obraRow fills them already formatted.
const FileLayout& obraLayout() {
    static const FileLayout layout("Obra.txt", 763,
                                   {
                                       digits("UNIDADE", 4),
                                       clean("NUMERO", 10),
                                       date("DATA"),
                                       clean("DESCRICAO", 255),
                                       digits("PRAZO", 6),
                                       date("DTSITU"),
                                       date("DATAREC"),
                                       date("DATAINI"),
                                       date("DATAINI_2"),
                                       digits("SITUACAO", 1),
                                       amount("VALOR", 16),
                                       blank(16),
                                       clean("NUMLIC", 16),
                                       blank(9),
                                       clean("JUSTIFICATIVA", 255),
                                       constant("N", 1),
                                       clean("CONTRATO", 1),
                                       clean("LOCALIZACAO", 50),
                                       clean("CEP", 8),
                                       clean("BAIRRO", 50),
                                       clean("FUNCAO", 6),
                                       text("TIPO_OBRA", 1),
                                       digits("UNIDADE_MEDIDA", 2),
                                       text("QUANT", 16),
                                   });
    return layout;
}

// Sorted by works number, so that the same data always gives the same file.
SqlQuery obraQuery(WriterContext& frame) {
    // Both ends of the period are inclusive, and only the works of the context's entity are
    // selected.
    return {R"sql(
        SELECT * FROM
          CADOBRA A
        WHERE
          A.EMPRESA = ?
          AND A.DATA >= ? AND A.DATA <= ?
        ORDER BY A.NUMERO
    )sql",
            {frame.entity(), frame.periodStart(), frame.periodEnd()}};
}

// The court's works kinds by the first two characters of the register's TIPO.
std::string worksKind(const std::string& tipo) {
    // The code's position plus one is the kind, so a TIPO starting with "27" gives "3".
    static const char* const kinds[] = {"25", "26", "27", "28", "29", "30", "31"};
    // A TIPO shorter than two characters gives a shorter code, which matches no entry and falls to
    // "8".
    const std::string code = tipo.substr(0, 2);
    // The bound 7 is the number of entries in kinds.
    for (int k = 0; k < 7; ++k)
        if (code == kinds[k])
            return std::to_string(k + 1);
    return "8";
}

// The unit of measure is the number its first two characters make ("03" is 3); a unit that
// is not a number is written blank.
std::string unitOfMeasure(const std::string& unit) {
    // padRight and trim come first, so a one-character or space-padded unit still parses. For
    // example, " 5" becomes "5" and is written as 5.
    const std::string head = trim(padRight(2, unit));
    int number = 0;
    const auto [end, error] = std::from_chars(head.data(), head.data() + head.size(), number);
    // An empty head, a non-number, or trailing text such as "3a" all give blank, since from_chars
    // must consume the whole head.
    if (head.empty() || error != std::errc() || end != head.data() + head.size())
        return {};
    return std::to_string(number);
}

// Thousandths, zero-filled like an amount; a missing quantity is zero.
std::string quantity(const std::optional<Decimal>& value) {
    // The quantity is formatted with three decimals, then zero-filled to QUANT's 16 characters.
    return signedZeroFill(formatFixed(3, value.value_or(Decimal())), 16);
}

bool obraRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    // SITUACAO is trimmed and then padded to exactly one character, the width of its field.
    const std::string situation = trim(row.text("SITUACAO").value_or(""));
    // Line breaks in the two long texts become spaces, so each record stays on a single line of
    // the file.
    record.set("UNIDADE", frame.unitCode())
        .set("DESCRICAO", lineBreaksAsSpaces(row.text("DESCRICAO").value_or("")))
        .set("DATAINI_2", row.date("DATAINI"))
        .set("SITUACAO", padRight(1, situation))
        .set("JUSTIFICATIVA", lineBreaksAsSpaces(row.text("JUSTIFICATIVA").value_or("")))
        .set("FUNCAO", padRight(5, row.text("FUNCAO").value_or("")))
        .set("TIPO_OBRA", worksKind(row.text("TIPO").value_or("")))
        .set("UNIDADE_MEDIDA", unitOfMeasure(row.text("UNIDADE").value_or("")))
        .set("QUANT", quantity(row.decimal("QUANT")));
    return true;
}

// No setup step; each row needs only obraRow.
const SigfisFile& obraFile() {
    static const SigfisFile file{&obraLayout(), obraQuery, {}, obraRow};
    return file;
}

void writeObra(WriterContext& frame) {
    writeSigfisFile(frame, obraFile());
}

} // namespace

// The catalog entry shares the static layout with obraFile.
const CatalogEntry& obraEntry() {
    static const CatalogEntry entry{"Obra.txt", "39. Informes/Obras", Listing::Works, &obraLayout(),
                                    writeObra};
    return entry;
}

} // namespace tcerj::sigfis
