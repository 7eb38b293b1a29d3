/*
 * Reads the municipality's data from the first CADCLI row and builds the page header that refers
 * to it by field name. readMunicipalityHeader fills the struct, and addMunicipalityValues copies
 * three of its fields into the report's values. municipalityPageHeader emits bands whose texts
 * hold {MUNICIPIO}, {ENDERECO}, {CNPJ} and optionally {EXERCICIO}. These are expanded only at
 * layout, so the values must be in the report before it is laid out.
 */
#include "report/municipality_header.h"

#include "db/connection.h"
#include "db/result_set.h"

namespace tcerj::report {

MunicipalityHeader readMunicipalityHeader(db::Connection& connection) {
    MunicipalityHeader header;
    // FIRST 1 reads a single row even when the table holds more.
    auto rows = connection.query("SELECT FIRST 1 CLNT1, ENDERE, CGC, CID, EST FROM CADCLI");
    // With no row every field keeps its empty default.
    if (rows.next()) {
        header.name = rows.textTrimmed(0).value_or("");
        header.address = rows.textTrimmed(1).value_or("");
        header.cnpj = rows.textTrimmed(2).value_or("");
        header.city = rows.textTrimmed(3).value_or("");
        header.state = rows.textTrimmed(4).value_or("");
    }
    rows.close();
    return header;
}

void addMunicipalityValues(Report& report, const MunicipalityHeader& header) {
    report.values["MUNICIPIO"] = header.name;
    report.values["ENDERECO"] = header.address;
    report.values["CNPJ"] = header.cnpj;
}

Bands municipalityPageHeader(const std::vector<std::string>& titles, bool exercicio,
                             bool withAddress) {
    const Font small{8};
    Bands bands;

    Band first;
    first.elements.push_back(text(0, 140, "{MUNICIPIO}", Font{11, true}));
    // The page number spans the width, aligned right, so it never wraps under the name.
    Element page = text(0, 0, "Página {PAGE} de {PAGES}", small, Align::Right);
    page.wrap = false;
    first.elements.push_back(page);
    bands.push_back(first);

    // The second band is added only when it has something to show.
    if (withAddress || exercicio) {
        Band second;
        if (withAddress)
            second.elements.push_back(text(0, 140, "{ENDERECO}", small));
        if (exercicio) {
            // The year is right-aligned across the full width, like the page number, with wrapping
            // off so it stays on one line.
            Element year = text(0, 0, "Exercício: {EXERCICIO}", small, Align::Right);
            year.wrap = false;
            second.elements.push_back(year);
        }
        bands.push_back(second);
    }
    // The CNPJ band exists only with the address, so without it the titles follow the first band
    // directly.
    if (withAddress)
        bands.push_back(Band{{text(0, 140, "CNPJ: {CNPJ}", small)}});

    bands.push_back(spacer(2));
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // Titles are constants of the report: double the braces so none reads as a field.
        std::string title;
        // A title "{A}" becomes "{{A}}" and is printed literally.
        for (char c : titles[i]) {
            title += c;
            if (c == '{' || c == '}')
                title += c;
        }
        // Only the first title is 12 pt; every later one is 10 pt.
        bands.push_back(Band{{text(0, 0, title, Font{i == 0 ? 12.0 : 10.0, true}, Align::Center)}});
    }
    bands.push_back(Band{{line(0, 1.5, 0, 0.4)}, 3});
    return bands;
}

} // namespace tcerj::report
