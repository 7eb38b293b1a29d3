/*
 * Writes a fixed set of annex templates as small RTF documents into one folder. Each entry of
 * kTemplates gives the file name and the two heading lines. documentText builds the same body
 * around them, and rtfText turns each piece of UTF-8 text into Windows-1252 RTF text.
 */
#include "demo/document_templates.h"

#include "common/cp1252.h"
#include "common/error.h"
#include "common/file_io.h"
#include "common/utf8_path.h"

#include <cstdio>

namespace tcerj::demo {

namespace {

// One template: its file name, the model label added to the deliberation heading, and its title
// line.
struct Template {
    const char* file;
    const char* deliberation;
    const char* title;
};

constexpr Template kTemplates[] = {
    {"Modelo.01.doc", "MODELO 1", "RELAÇÃO DOS RESPONSÁVEIS"},
    {"Modelo.04.doc", "MODELO 4", "DEMONSTRATIVO DAS RESPONSABILIDADES NÃO REGULARIZADAS"},
    {"Modelo.07.doc", "MODELO 7", "TERMO DE VERIFICAÇÃO DOS VALORES EXISTENTES NA TESOURARIA"},
    {"Modelo.08.doc", "MODELO 8", "RELATÓRIO DO RESPONSÁVEL PELO SETOR CONTÁBIL"},
    {"Modelo.09.doc", "MODELO 9", "TERMO DE TRANSFERÊNCIA DE RESPONSABILIDADE"},
    {"Modelo.10.doc", "MODELO 10", "TERMO DE ENTREGA DE BENS E VALORES"},
    {"Modelo.13.doc", "MODELO 13", "TERMO DE CONFERÊNCIA ANUAL"},
    {"Modelo.14.doc", "MODELO 14", "PRONUNCIAMENTO DO DIRIGENTE"},
    {"Modelo.15.doc", "MODELO 15", "DECLARAÇÃO DO RESPONSÁVEL PELO SETOR CONTÁBIL"},
    {"Modelo.16.doc", "MODELO 16", "TERMO DE TRANSFERÊNCIA DE RESPONSABILIDADE"},
    {"Modelo.19.doc", "MODELO 19", "TERMO DE ENTREGA DE BENS E VALORES"},
    {"Modelo.22.doc", "MODELO 22", "BENS EM ALMOXARIFADO - TERMO DE VERIFICAÇÃO"},
    {"Modelo.23.doc", "MODELO 23", "BENS EM ALMOXARIFADO - PRONUNCIAMENTO DO DIRIGENTE"},
    {"Modelo.24.doc", "MODELO 24",
     "BENS EM ALMOXARIFADO - DECLARAÇÃO DO RESPONSÁVEL PELO SETOR CONTÁBIL"},
    {"Modelo.25.doc", "MODELO 25",
     "BENS EM ALMOXARIFADO - TERMO DE TRANSFERÊNCIA DE RESPONSABILIDADE"},
    {"Modelo.26.doc", "MODELO 26", "BENS EM ALMOXARIFADO - TERMO DE ENTREGA DE BENS E VALORES"},
};

// RTF text: Windows-1252 bytes, the ones above ASCII as \'hh escapes.
std::string rtfText(const std::string& utf8) {
    std::string out;
    for (const char ch : cp1252::fromUtf8(utf8)) {
        const auto byte = static_cast<unsigned char>(ch);
        // A byte above 0x7F becomes a hex escape, for example 0xE9 as \'e9. The buffer holds those
        // four characters plus the terminator.
        if (byte >= 0x80) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\'%02x", byte);
            out += escape;
        } else if (ch == '\\' || ch == '{' || ch == '}') {
            out += '\\';
            out += ch;
        } else {
            out += ch;
        }
    }
    return out;
}

std::string documentText(const Template& t) {
    const auto paragraph = [](const std::string& text, const char* format = "") {
        // \pard resets the paragraph formatting, so each paragraph sets its own alignment. An
        // empty text still makes a blank line.
        return std::string("\\pard") + format + " " + rtfText(text) + "\\par\n";
    };
    // The header declares code page 1252 for the \' escapes and a single Times New Roman font.
    // \fs24 gives 12-point text, since RTF sizes are in half-points.
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New "
                      "Roman;}}\n\\fs24\n";
    rtf += paragraph("DELIBERAÇÃO TCE-RJ Nº 200/96 - " + std::string(t.deliberation), "\\qc\\b");
    // \pard does not reset character formatting, so bold is switched off by hand after each bold
    // heading.
    rtf += "\\b0\n";
    rtf += paragraph(t.title, "\\qc\\b");
    rtf += "\\b0\n";
    rtf += paragraph("");
    rtf += paragraph("Órgão / Entidade: ______________________________________________");
    rtf += paragraph("Município: ______________________  Exercício: __________");
    rtf += paragraph("");
    rtf += paragraph("(Preencha este documento conforme o modelo da Deliberação.)");
    rtf += paragraph("");
    rtf += paragraph("______________________, ____ de ______________ de ______.", "\\qc");
    rtf += paragraph("");
    rtf += paragraph("_______________________________________", "\\qc");
    rtf += paragraph("Nome, cargo e CPF do responsável", "\\qc");
    rtf += "}\n";
    return rtf;
}

} // namespace

void writeDocumentTemplates(const std::filesystem::path& folder) {
    std::error_code ec;
    // create_directories also succeeds when the folder already exists, so only a real error
    // reaches the throw.
    std::filesystem::create_directories(folder, ec);
    if (ec)
        throw UserError("Não foi possível criar a pasta " + pathToUtf8(folder) + ": " +
                        ec.message());
    for (const auto& t : kTemplates)
        writeFileAtomically(folder / t.file, documentText(t));
}

} // namespace tcerj::demo
