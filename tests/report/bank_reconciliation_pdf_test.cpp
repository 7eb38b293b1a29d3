// The two reconciliation annexes painted without widgets and read back from the PDF: the
// frame (entity, "Exercício:", page n of m, the date line, the annex name), the titles of
// each model, one account per page and the signature blocks where each model puts them.
#include "annexes/bank_reconciliation.h"
#include "gui/report_pdf_support.h"
#include "report/paint/report_paint.h"

#include <gtest/gtest.h>

using namespace tcerj;

namespace {

// contac, the account number plus "-X", is what the page prints as the account number. The four
// lists are the annexes, and the third is left empty. totals hold each list's sum, for example 100
// + 50 = 150 for the first. The balances are parsed from text.
annexes::AccountReconciliation account(const std::string& conta, bool withMovement) {
    annexes::AccountReconciliation a;
    a.conta = conta;
    a.contac = conta + "-X";
    a.banco = "001";
    a.fonte = "0100";
    a.balcoTce = "111110600";
    if (withMovement) {
        a.lists[0] = {{Date{2018, 3, 5}, "123", "CHEQUE 123", 100},
                      {Date{2018, 3, 10}, "124", "CHEQUE 124", 50}};
        a.lists[1] = {{Date{2018, 3, 7}, "", "DEPOSITO DO DIA", 200}};
        a.lists[3] = {{Date{2018, 4, 5}, "", "RENDIMENTO", 8}};
        a.totals = {150, 200, 0, 8};
        a.bookBalance = *Decimal::parse("2019");
        a.bankBalance = *Decimal::parse("973.5");
    }
    return a;
}

// placeAndDate formats the date line as "Niterói/RJ, 31 de março de 2018.", which every model
// prints. The signature record fills three blocks, but the tests expect the right one, "NUNCA
// IMPRESSO", never to be printed.
annexes::ReconciliationPrint print(annexes::ReconciliationModel model, bool signatures) {
    annexes::ReconciliationPrint p;
    p.model = model;
    p.frame.entity = {"PREFEITURA MUNICIPAL DE TESTE",
                      "PRAÇA CENTRAL, 1",
                      "12.345.678/0001-90",
                      "Niterói",
                      "RJ",
                      ""};
    p.frame.exercicio = "2018";
    p.frame.dataRef = annexes::placeAndDate("Niterói", "RJ", Date{2018, 3, 31});
    p.monthYear = "Março de 2018";
    p.until = Date{2018, 3, 31};
    if (signatures) {
        SignatureRecord record;
        record.entity = "1";
        record.blocks[Left] = {true, "JOAO TESOUREIRO", "TESOUREIRO", "111.444.777-35", 0};
        record.blocks[Centre] = {true, "MARIA CONTADORA", "CONTADORA", "222.333.444-05", 0};
        record.blocks[Right] = {true, "NUNCA IMPRESSO", "PREFEITO", "000.000.000-00", 0};
        p.signatures = record;
    }
    return p;
}

// Prints two accounts, the first with movement and the second without. Each account takes its own
// page, and this returns each page's text after test::squeezed.
std::vector<std::string> printed(const annexes::ReconciliationPrint& p,
                                 const std::filesystem::path& file) {
    const std::vector<annexes::AccountReconciliation> accounts = {account("1001", true),
                                                                  account("1002", false)};
    report::writeReportPdf(file, annexes::bankReconciliationReport(p),
                           annexes::bankReconciliationTable(p, accounts));
    std::vector<std::string> pages;
    for (const auto& page : test::pdfPages(file))
        pages.push_back(test::squeezed(page));
    return pages;
}

// Each part may appear anywhere on the page. A failure shows the part and the whole page.
void expectAll(const std::string& text, const std::vector<std::string>& parts) {
    for (const auto& part : parts)
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

} // namespace

// Every page carries the frame, with "Página i de 2" counting from 1, and the titles of all four
// lists. Amounts use dots for thousands and a comma for decimals, so the book balance 2019 prints
// as "2.019,00".
TEST(BankReconciliationPdf, ModelSixPrintsTheListsTheSummaryAndItsTwoSignatures) {
    test::ReportTempFolder folder;
    const auto pages =
        printed(print(annexes::ReconciliationModel::Model6, true), folder.path() / "modelo6.pdf");
    ASSERT_EQ(pages.size(), 2u);
    for (std::size_t i = 0; i < pages.size(); ++i)
        expectAll(pages[i], {"PREFEITURA MUNICIPAL DE TESTE",
                             "12.345.678/0001-90",
                             "Exercício: 2018",
                             "Página " + std::to_string(i + 1) + " de 2",
                             "CONCILIAÇÃO BANCÁRIA",
                             "Mês: Março de 2018",
                             "Deliberação TCE-RJ Nº 200/96 - Modelo 6",
                             "CHEQUES EMITIDOS E AINDA NÃO PROCESSADOS",
                             "ANEXO I",
                             "DEPÓSITOS AINDA NÃO CREDITADOS NO EXTRATO",
                             "ANEXO II",
                             "DÉBITOS VÁRIOS NÃO CONTABILIZADOS",
                             "ANEXO III",
                             "CRÉDITOS VÁRIOS NÃO CONTABILIZADOS",
                             "SALDO DO EXTRATO DE CONTA NO ÚLTIMO DIA DO MÊS ( 31/03/2018 )",
                             "(SOMAR)",
                             "(SUBTRAIR)",
                             "SUB-TOTAL",
                             "SALDO QUE TEM QUE COINCIDIR COM OS REGISTRO CONTÁBEIS:",
                             "Niterói/RJ, 31 de março de 2018.",
                             "Responsável pelos Cheques",
                             "Responsável pela Contabilidade",
                             "JOAO TESOUREIRO",
                             "MARIA CONTADORA",
                             "CPF: 222.333.444-05"});
    expectAll(pages[0],
              {"Conta Bancária nº: 1001-X", "Banco: 001", "123 R$ 100,00",
               "07/03/2018 DEPOSITO DO DIA R$ 200,00", "DEPOSITO DO DIA", "Total R$ 150,00",
               "Total R$ 200,00", "Total R$ 0,00", "Total R$ 8,00", "973,50", "2.019,00"});
    // The account with no movement: four titles, four zero totals, balances of 0,00.
    expectAll(pages[1], {"Conta Bancária nº: 1002-X", "Total R$ 0,00"});
    // The search restarts one character past each match, so every "Total R$ 0,00" counts once. The
    // account without movement has one for each of its four lists.
    std::size_t zeros = 0;
    for (auto at = pages[1].find("Total R$ 0,00"); at != std::string::npos;
         at = pages[1].find("Total R$ 0,00", at + 1))
        ++zeros;
    EXPECT_EQ(zeros, 4u) << pages[1];
    for (const auto& page : pages)
        EXPECT_EQ(page.find("NUNCA IMPRESSO"), std::string::npos) << page;
}

// Model 25 prints only the summary and the declaration. The cheque lines do not appear, though the
// second account still has its own page.
TEST(BankReconciliationPdf, ModelTwentyFivePrintsTheSummaryOnlyWithTheDeclaration) {
    test::ReportTempFolder folder;
    const auto pages =
        printed(print(annexes::ReconciliationModel::Model25, true), folder.path() / "modelo25.pdf");
    ASSERT_EQ(pages.size(), 2u);
    expectAll(pages[0],
              {"MODELO 25 - CONCILIAÇÃO BANCÁRIA", "Página 1 de 2", "Fonte: 0100",
               "Código Contábil: 111110600", "Aplicação Financeira:", "Débitos - Anexo I (B)",
               "Créditos - Anexo II (C)",
               "Saldo ajustado correspondente ao registro contábil (A + B - C)", "973,50", "200,00",
               "158,00", "2.019,00", "Modelo 25 da Deliberação TCE-RJ nº 277/17",
               "Responsável pela Tesouraria", "Responsável pelo Setor Contábil",
               "Declaro que os valores", "Niterói/RJ, 31 de março de 2018."});
    EXPECT_EQ(pages[0].find("CHEQUE 123"), std::string::npos) << pages[0];
    expectAll(pages[1], {"Página 2 de 2", "Conta Bancária nº: 1002-X"});
}

// Without a signature record no block prints, not even the "Responsável" captions, but the date
// line still does.
TEST(BankReconciliationPdf, WithoutASignatureRecordNoBlockPrints) {
    test::ReportTempFolder folder;
    const auto pages =
        printed(print(annexes::ReconciliationModel::Model6, false), folder.path() / "sem.pdf");
    ASSERT_EQ(pages.size(), 2u);
    expectAll(pages[0], {"Niterói/RJ, 31 de março de 2018."});
    EXPECT_EQ(pages[0].find("Responsável"), std::string::npos) << pages[0];
}
