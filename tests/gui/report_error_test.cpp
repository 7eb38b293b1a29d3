// "RELATORIO DE ERROS EXPORTAÇÃO SIGFIS" written to PDF and read back.
#include "gui/report/report_actions.h"
#include "report_pdf_support.h"
#include "sigfis/error_report.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace tcerj;
using tcerj::test::allPages;
using tcerj::test::pdfInfoField;
using tcerj::test::pdfPages;
using tcerj::test::ReportTempFolder;
using tcerj::test::squeezed;

namespace {

// Only the name, the address and the CNPJ, printed as "CNPJ: ", are checked on every page.
const report::MunicipalityHeader kHeader{"PREFEITURA MUNICIPAL DE SÃO JOÃO DA BARRA",
                                         "PRAÇA DOS TRÊS PODERES, 1 - CENTRO", "12.345.678/0001-95",
                                         "TESTE", "RJ"};

// Every row gets "E" as its second field; only tipo, id, erro and solucao vary between tests.
sigfis::ErrorRow row(int seq, std::string tipo, std::string id, std::string erro,
                     std::string solucao) {
    return {seq, "E", std::move(tipo), std::move(id), std::move(erro), std::move(solucao)};
}

} // namespace

TEST(ErrorReport, EveryRowUnderItsGroupHeadersWithTheHeaderOnEveryPage) {
    // Given in the grid's order, which here interleaves the files.
    std::vector<sigfis::ErrorRow> rows;
    // i % 3 cycles through the files and i % 7 through the ids, so each file gets 40 rows and
    // groups interleave: i=0 is EMPENHO.TXT/ID0, i=1 CONTRATO.TXT/ID1, i=7 CONTRATO.TXT/ID0.
    const std::vector<std::string> tipos = {"EMPENHO.TXT", "CONTRATO.TXT", "LIQEMP.TXT"};
    for (int i = 0; i < 120; ++i) {
        const auto& tipo = tipos[static_cast<std::size_t>(i % 3)];
        rows.push_back(row(i + 1, tipo, "ID" + std::to_string(i % 7),
                           "ERRO Nº " + std::to_string(i + 1) + " AÇÃO INVÁLIDA",
                           "SOLUÇÃO Nº " + std::to_string(i + 1) + " É CORRIGIR"));
    }
    ReportTempFolder folder;
    const auto file = folder.path() / "erros.pdf";
    gui::saveErrorReportPdf(file, kHeader, "2018", rows);

    EXPECT_EQ(pdfInfoField(file, "Page size"), "595 x 842 pts (A4)");
    const auto pages = pdfPages(file);
    ASSERT_GE(pages.size(), 2u);
    // Every page must carry the full header and "Página p de N", with N being the final page
    // count.
    const std::string count = std::to_string(pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::string page = squeezed(pages[p]);
        for (const std::string& field :
             {kHeader.name, kHeader.address, "CNPJ: " + kHeader.cnpj,
              std::string("Exercício: 2018"), std::string("RELATORIO DE ERROS EXPORTAÇÃO SIGFIS"),
              "Página " + std::to_string(p + 1) + " de " + count})
            EXPECT_NE(page.find(field), std::string::npos) << field << " on page " << p + 1;
    }

    // Files in the order they first appear, records likewise within each file, rows in the
    // grid's order within each record.
    const std::string all = squeezed(allPages(file));
    std::size_t at = 0;
    int printed = 0;
    for (const auto& tipo : tipos) {
        // Each file header must be found after the previous group and only once, so files print in
        // the order they first appear.
        const auto tipoAt = all.find("Tipo: " + tipo, at);
        ASSERT_NE(tipoAt, std::string::npos) << tipo;
        EXPECT_EQ(all.find("Tipo: " + tipo, tipoAt + 1), std::string::npos) << tipo;
        at = tipoAt;
        // Ids collected in order of first appearance within this file: the order their headers
        // must follow.
        std::vector<std::string> ids;
        for (const auto& r : rows)
            if (r.tipo == tipo && std::find(ids.begin(), ids.end(), r.id) == ids.end())
                ids.push_back(r.id);
        for (const auto& id : ids) {
            // The "\n" makes the match end where the id line ends.
            const auto idAt = all.find("ID: " + id + "\n", at);
            ASSERT_NE(idAt, std::string::npos) << tipo << " " << id;
            at = idAt;
            for (const auto& r : rows) {
                if (r.tipo != tipo || r.id != id)
                    continue;
                const auto erroAt = all.find("Erro: " + r.erro + "\n", at);
                ASSERT_NE(erroAt, std::string::npos) << r.erro;
                // The solution is searched from its error onward, and at then moves past it, so
                // rows must print in grid order within each id.
                const auto solucaoAt = all.find("Solução: " + r.solucao + "\n", erroAt);
                ASSERT_NE(solucaoAt, std::string::npos) << r.solucao;
                at = solucaoAt;
                ++printed;
            }
        }
    }
    EXPECT_EQ(printed, 120);
}

TEST(ErrorReport, LongErrorsAndSolutionsPrintInFull) {
    std::string solucao = "Acesse o cadastro de credores e corrija o CNPJ/CPF";
    for (int i = 1; i <= 400; ++i)
        solucao += " s" + std::to_string(i);
    // A word with no blank cannot be broken at a space, so the wrap has to split it to fit.
    const std::string erro = std::string(300, 'W'); // no blank to break at
    ReportTempFolder folder;
    const auto file = folder.path() / "longo.pdf";
    gui::saveErrorReportPdf(
        file, kHeader, "2018",
        {row(1, "CREDOR", "123", erro, solucao), row(2, "CREDOR", "124", "fim", "ok")});
    std::string all = allPages(file);
    std::string letters;
    // W's are counted anywhere in the text, so a word split across lines still adds up to 300.
    for (char c : all)
        if (c == 'W')
            letters += c;
    EXPECT_EQ(letters.size(), 300u);
    std::size_t at = 0;
    for (int i = 1; i <= 400; ++i) {
        // Word boundaries keep s1 from matching inside s10; each search starts after the previous
        // match, so the words must appear in order.
        const std::regex word("\\bs" + std::to_string(i) + "\\b");
        std::smatch match;
        const std::string rest = all.substr(at);
        ASSERT_TRUE(std::regex_search(rest, match, word)) << i;
        at += static_cast<std::size_t>(match.position(0) + match.length(0));
    }
    // The second row has to print after the long one.
    EXPECT_NE(squeezed(all).find("Erro: fim"), std::string::npos);
}

TEST(ErrorReport, NoRowsPrintThePageThatSaysSoUnderTheHeader) {
    ReportTempFolder folder;
    const auto file = folder.path() / "vazio.pdf";
    gui::saveErrorReportPdf(file, kHeader, "2018", {});
    const auto pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 1u);
    const std::string page = squeezed(pages[0]);
    EXPECT_NE(page.find("RELATORIO DE ERROS EXPORTAÇÃO SIGFIS"), std::string::npos);
    EXPECT_NE(page.find("Página 1 de 1"), std::string::npos);
    EXPECT_NE(page.find("Não há dados para imprimir."), std::string::npos);
    // With no rows no group header appears.
    EXPECT_EQ(page.find("Tipo:"), std::string::npos);
}

TEST(ErrorReport, TableGathersGroupsInOrderOfFirstAppearance) {
    // Expected order traced: group B comes first; within it id 2 gives e1 and e4, then id 1 gives
    // e3; group A with id 1 gives e2 and e5.
    const auto table = sigfis::errorReportTable(
        {row(1, "B", "2", "e1", "s1"), row(2, "A", "1", "e2", "s2"), row(3, "B", "1", "e3", "s3"),
         row(4, "B", "2", "e4", "s4"), row(5, "A", "1", "e5", "s5")});
    const int erro = table.fieldIndex("ERRO");
    std::vector<std::string> order;
    for (std::size_t r = 0; r < table.rowCount(); ++r)
        order.push_back(table.value(r, erro));
    EXPECT_EQ(order, (std::vector<std::string>{"e1", "e4", "e3", "e2", "e5"}));
}

TEST(ErrorReport, TextThatLooksLikeATemplatePrintsAsIs) {
    ReportTempFolder folder;
    const auto file = folder.path() / "chaves.pdf";
    // Braces in the header, in the year and in the row data must print literally; "{PAGE}" given
    // as the year is not replaced by a page number.
    gui::saveErrorReportPdf(file, {"{MUNICIPIO}", "", "", "", ""}, "{PAGE}",
                            {row(1, "{TIPO}", "{ID}", "{ERRO} {{", "{SUM:x}")});
    const std::string all = squeezed(allPages(file));
    for (const char* piece : {"Tipo: {TIPO}", "ID: {ID}", "Erro: {ERRO} {{", "Solução: {SUM:x}",
                              "Exercício: {PAGE}", "{MUNICIPIO}"})
        EXPECT_NE(all.find(piece), std::string::npos) << piece;
}
