/*
 * Builds the common report frame of the computed annexes. readEntityHeader gathers the entity's
 * title-block texts and logo from the database. annexReport stores those texts as the report's
 * named values and installs the title-block and footer bands. signatureBands produces the
 * place-and-date line and the signature boxes that an annex appends after its own bands. The
 * {NAME} placeholders in all these bands take their text from the values annexReport sets, so the
 * {DATAREF} line of signatureBands needs a report made by annexReport with dataRef filled in, such
 * as with the line that annexDataRef returns.
 */
#include "annexes/annex_frame.h"

#include "common/date_routines.h"
#include "db/connection.h"
#include "db/result_set.h"
#include "report/municipality_header.h"

namespace tcerj::annexes {

using report::Align;
using report::Band;
using report::Bands;
using report::Font;

// Starts from the municipality header, so city and state always come from it. The entity's
// TABEMPRESA row replaces name, address and CNPJ only when its MNOME trims to exactly "T". With no
// such row, or any other MNOME, the CNPJ stays empty.
EntityHeader readEntityHeader(db::Connection& connection, int entity) {
    EntityHeader header;
    // The municipality's name and address, without its CNPJ, unless the entity prints its own.
    const report::MunicipalityHeader town = report::readMunicipalityHeader(connection);
    header.name = town.name;
    header.address = town.address;
    header.city = town.city;
    header.state = town.state;

    auto own = connection.query(
        "SELECT MNOME, NOME, ENDERECO, CGC FROM TABEMPRESA WHERE EMPRESA = ?", {entity});
    if (own.next() && own.textTrimmed(0).value_or("") == "T") {
        header.name = own.textTrimmed(1).value_or("");
        header.address = own.textTrimmed(2).value_or("");
        header.cnpj = own.textTrimmed(3).value_or("");
    }
    own.close();

    // FIRST 1 takes a single LOGO row. A missing row or a null value leaves logo empty, and
    // titleBlock then drops the image and moves the texts to the left edge.
    auto logo = connection.query("SELECT FIRST 1 LOGO FROM LOGO");
    if (logo.next())
        header.logo = logo.bytes(0).value_or("");
    logo.close();
    return header;
}

// The day is not padded: day 5 of month 3 of 2018 in Niterói/RJ gives "Niterói/RJ, 5 de março de
// 2018.". Only the first byte is lowered, so a month name that starts with a non-ASCII letter
// stays as monthName gives it.
std::string placeAndDate(const std::string& city, const std::string& state, const Date& date) {
    std::string month = monthName(date.month);
    // The month names start with an ASCII capital ("Março"): the line writes them in lower case.
    if (!month.empty() && month[0] >= 'A' && month[0] <= 'Z')
        month[0] = static_cast<char>(month[0] - 'A' + 'a');
    return city + "/" + state + ", " + std::to_string(date.day) + " de " + month + " de " +
           std::to_string(date.year) + ".";
}

namespace {

// Side of the square logo in the report's length units. The texts start 3 units to its right.
constexpr double kLogoSize = 18;

// With a logo, the texts start at x 21 and the band is at least 19 high. Without one, they start
// at 0 and the band is at least 14 high. The second band only draws the rule under the block.
Bands titleBlock(const AnnexFrame& frame) {
    const Font small{8};
    const double x = frame.entity.logo.empty() ? 0 : kLogoSize + 3;
    Band band;
    if (!frame.entity.logo.empty())
        band.elements.push_back(report::image(0, 0, kLogoSize, kLogoSize, frame.entity.logo));
    band.elements.push_back(report::textAt(x, 0, 120, "{ENTIDADE_NOME}", Font{11, true}));
    band.elements.push_back(report::textAt(x, 5.5, 120, "{ENTIDADE_ENDERECO}", small));
    band.elements.push_back(report::textAt(x, 9.5, 120, "CNPJ: {ENTIDADE_CNPJ}", small));
    // The page counter must stay on one line and is right-aligned, like the exercise line below
    // it.
    report::Element page = report::textAt(0, 0, 0, "Página {PAGE} de {PAGES}", small, Align::Right);
    page.wrap = false;
    band.elements.push_back(page);
    band.elements.push_back(
        report::textAt(0, 5.5, 0, "Exercício: {EXERCICIO}", small, Align::Right));
    band.minHeight = frame.entity.logo.empty() ? 14 : kLogoSize + 1;
    Band rule;
    rule.elements.push_back(report::line(0, 0.5, 0, 0.4));
    rule.minHeight = 2;
    return {band, rule};
}

// Prints the frame's footer text, under a line, at the foot of every page.
Bands footerBlock(const AnnexFrame& frame) {
    Band band;
    band.elements.push_back(report::line(0, 0, 0));
    band.elements.push_back(report::textAt(0, 1, 0, frame.footer, Font{8, false, true}));
    band.minHeight = 5;
    return {band};
}

} // namespace

// DATAREF supplies the text of the centred {DATAREF} line that signatureBands adds. The margins
// are whatever a default-constructed Margins holds.
report::Report annexReport(const AnnexFrame& frame) {
    report::Report r;
    r.title = frame.title;
    r.page.paper = report::Paper::A4;
    r.page.orientation = frame.orientation;
    r.page.margins = report::Margins{};
    r.values["ENTIDADE_NOME"] = frame.entity.name;
    r.values["ENTIDADE_ENDERECO"] = frame.entity.address;
    r.values["ENTIDADE_CNPJ"] = frame.entity.cnpj;
    r.values["MUNICIPIO_CIDADE"] = frame.entity.city;
    r.values["EXERCICIO"] = frame.exercicio;
    r.values["DATAREF"] = frame.dataRef;
    r.pageHeader = titleBlock(frame);
    r.pageFooter = footerBlock(frame);
    return r;
}

namespace {

// Braces in a person's name must print as typed, not as a template.
std::string literal(const std::string& text) {
    // Each brace is doubled, so "A{B}" becomes "A{{B}}".
    std::string out;
    for (const char c : text) {
        out += c;
        if (c == '{' || c == '}')
            out += c;
    }
    return out;
}

} // namespace

// When the record is empty, returns the date line alone. Block columns start at x 0, 65.5 and 131
// (side × 65.5), which spans 193 units in all.
report::Bands signatureBands(const std::optional<SignatureRecord>& record,
                             const SignaturePlaces& places) {
    const Font body{8};
    const Font caption{8, true};
    Bands bands;
    bands.push_back(report::spacer(4));
    bands.push_back(Band{{report::text(0, 0, "{DATAREF}", Font{9}, Align::Center)}});
    bands.push_back(report::spacer(6));
    if (!record)
        return bands;

    // Three columns across a portrait page; a block the model does not use leaves its column
    // empty, so left and centre keep their places whatever is shown.
    constexpr double kWidth = 62;
    constexpr double kGap = 3.5;
    // All boxes share one height so they line up. It is 44 when any printed block carries a note,
    // because notes start at y 26, the bottom of a 26-high box; otherwise it is 26.
    bool hasNotes = false;
    for (std::size_t side = 0; side < 3; ++side)
        hasNotes = hasNotes || (!places.captions[side].empty() && !places.notes[side].empty() &&
                                record->blocks[side].show);
    const double height = hasNotes ? 44 : 26;
    Band blocks;
    blocks.minHeight = height + 1;
    for (std::size_t side = 0; side < 3; ++side) {
        const auto& block = record->blocks[side];
        // A block prints only when the model gives it a caption and the record marks it shown. The
        // hasNotes loop above uses the same test, so the height matches what actually prints.
        if (places.captions[side].empty() || !block.show)
            continue;
        const double x = static_cast<double>(side) * (kWidth + kGap);
        blocks.elements.push_back(report::box(x, 0, kWidth, height));
        // Captions and entered texts pass through literal so their braces cannot be read as
        // placeholders. The fixed labels need no escaping.
        blocks.elements.push_back(report::textAt(
            x + 1.5, 1, kWidth - 3, literal(places.captions[side]), caption, Align::Center));
        blocks.elements.push_back(
            report::textAt(x + 1.5, 6, kWidth - 3, literal(block.nome), body, Align::Center));
        blocks.elements.push_back(
            report::textAt(x + 1.5, 10.5, kWidth - 3, "Cargo: " + literal(block.cargo), body));
        blocks.elements.push_back(
            report::textAt(x + 1.5, 14.5, kWidth - 3, "CPF: " + literal(block.cpf), body));
        blocks.elements.push_back(report::textAt(x + 1.5, 19.5, kWidth - 3, "Assinatura:", body));
        blocks.elements.push_back(report::line(x + 18, 23, kWidth - 20, 0.2));
        if (!places.notes[side].empty())
            blocks.elements.push_back(
                report::textAt(x + 1.5, 26, kWidth - 3, literal(places.notes[side]), Font{7}));
    }
    bands.push_back(blocks);
    return bands;
}

} // namespace tcerj::annexes
