// The annex window's core: the two lists and what their rows do, the reference dates, the
// entity list, the place-and-date line, the document templates and the account lookups.
#include "annexes/annex_catalogue.h"
#include "annexes/annex_selection.h"
#include "annexes/bank_accounts.h"
#include "common/file_io.h"
#include "demo/document_templates.h"
#include "demo/trial_database.h"
#include "tests/support/bank_annex_fixture.h"
#include "tests/support/empty_trial_database.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace tcerj::test {
namespace {

namespace fs = std::filesystem;
using annexes::Deliberation;
using annexes::RowAction;

// Checks both lists' sizes, a sample of rows in each, the bounds on either side, and exactly which
// D200_96 rows need a signature check.
TEST(AnnexCatalogue, RowsDoWhatTheListSays) {
    EXPECT_EQ(annexes::annexRows(Deliberation::D200_96).size(), 29u);
    EXPECT_EQ(annexes::annexRows(Deliberation::D277_17).size(), 51u);

    // One expected row: its list, zero-based position, model label, action, template name (empty
    // when it opens no document), signature check, and whether opening it marks it.
    struct Case {
        Deliberation list;
        int position;
        const char* modelo;
        RowAction action;
        const char* document;
        bool signatures;
        bool marks;
    };
    const Case cases[] = {
        {Deliberation::D200_96, 0, "MODELO 1", RowAction::Document, "Modelo.01.doc", false, true},
        // No "*doc" in its description, and still a document.
        {Deliberation::D200_96, 3, "MODELO 4", RowAction::Document, "Modelo.04.doc", false, true},
        {Deliberation::D200_96, 1, "MODELO 2", RowAction::Computed, "", true, true},
        {Deliberation::D200_96, 5, "MODELO 6", RowAction::Computed, "", true, true},
        {Deliberation::D200_96, 25, "MODELO 26", RowAction::Document, "Modelo.26.doc", false, true},
        {Deliberation::D200_96, 26, "ANEXO IX", RowAction::Computed, "", true, true},
        {Deliberation::D200_96, 28, "Quadro A", RowAction::Computed, "", true, false},
        {Deliberation::D277_17, 0, "MODELO 1", RowAction::Nothing, "", false, false},
        {Deliberation::D277_17, 19, "MODELO 14 ", RowAction::Nothing, "", false, false},
        {Deliberation::D277_17, 30, "MODELO 25", RowAction::Computed, "", true, false},
        {Deliberation::D277_17, 31, "MODELO 25 - QUADRO I", RowAction::Nothing, "", false, false},
        {Deliberation::D277_17, 36, "MODELO 29", RowAction::Computed, "", true, false},
        {Deliberation::D277_17, 37, "MODELO 30", RowAction::Computed, "", true, false},
        {Deliberation::D277_17, 50, "MODELO 35 - QUADRO IV", RowAction::Nothing, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modelo);
        const auto* row = annexes::annexRow(c.list, c.position);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->modelo, c.modelo);
        EXPECT_EQ(row->action, c.action);
        EXPECT_EQ(row->document, c.document);
        EXPECT_EQ(row->needsSignatureCheck(), c.signatures);
        EXPECT_EQ(row->marksOpened, c.marks);
    }
    // Position -1 and position 29, one past the last of 29 rows, both give no row.
    EXPECT_EQ(annexes::annexRow(Deliberation::D200_96, -1), nullptr);
    EXPECT_EQ(annexes::annexRow(Deliberation::D200_96, 29), nullptr);
    // Position 30 of the 2017 list is "MODELO 25", the bank reconciliation.
    EXPECT_EQ(annexes::annexRow(Deliberation::D277_17, 30)->descricao, "CONCILIAÇÃO BANCÁRIA");

    // The rows checked for signatures are exactly the computed ones of both lists.
    std::vector<int> checked;
    // This dereferences without a null check, relying on the size of 29 checked above.
    for (int i = 0; i < 29; ++i)
        if (annexes::annexRow(Deliberation::D200_96, i)->needsSignatureCheck())
            checked.push_back(i);
    EXPECT_EQ(checked, (std::vector<int>{1, 2, 4, 5, 10, 11, 16, 17, 19, 20, 26, 27, 28}));
    // The template list has 16 names, the set the next test writes out.
    EXPECT_EQ(annexes::documentTemplateNames().size(), 16u);
}

// Every named template written by the demo must start with the RTF header, whatever its file
// extension. rfind at position 0 is a starts-with test.
TEST(AnnexCatalogue, TheDemoShipsEveryDocumentTemplate) {
    TempFolder folder("tcerj-templates-");
    demo::writeDocumentTemplates(folder.path());
    for (const auto& name : annexes::documentTemplateNames()) {
        SCOPED_TRACE(name);
        const auto text = readFileBytes(folder.path() / name);
        EXPECT_EQ(text.rfind("{\\rtf1", 0), 0u);
    }
}

// A blank or mask-only date names the missing field. An impossible date such as 31/02, or another
// format, is quoted back as invalid. An end before the start is charged to End. The accepted pair
// gives monthRef "12", the end's month.
TEST(AnnexPeriod, DatesAreCheckedBeforeAnythingElse) {
    struct Case {
        const char* start;
        const char* end;
        const char* message; // empty: accepted
        annexes::PeriodField field;
    };
    const Case cases[] = {
        {"", "31/12/2015", "Escolha a Referência Inicial!", annexes::PeriodField::Start},
        {"  /  /    ", "31/12/2015", "Escolha a Referência Inicial!", annexes::PeriodField::Start},
        {"01/01/2015", "  /  /    ", "Escolha a Referência Final!", annexes::PeriodField::End},
        {"31/02/2015", "31/12/2015",
         "A Data Inicial \"31/02/2015\" não é uma data válida. Informe-a como dd/mm/aaaa.",
         annexes::PeriodField::Start},
        {"01/01/2015", "2015-12-31",
         "A Data Final \"2015-12-31\" não é uma data válida. Informe-a como dd/mm/aaaa.",
         annexes::PeriodField::End},
        {"01/01/2016", "31/12/2015", "A Data Final é anterior à Data Inicial.",
         annexes::PeriodField::End},
        {"01/01/2015", "31/12/2015", "", annexes::PeriodField::Start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " - " + c.end);
        const auto check = annexes::checkPeriod(c.start, c.end);
        // An empty message marks the one accepted case, so its period is checked instead of a
        // problem.
        if (*c.message == '\0') {
            ASSERT_TRUE(check.period.has_value());
            EXPECT_FALSE(check.problem.has_value());
            EXPECT_EQ(check.period->start, (Date{2015, 1, 1}));
            EXPECT_EQ(check.period->end, (Date{2015, 12, 31}));
            EXPECT_EQ(check.period->monthRef, "12");
            continue;
        }
        EXPECT_FALSE(check.period.has_value());
        ASSERT_TRUE(check.problem.has_value());
        EXPECT_EQ(check.problem->message.text, c.message);
        // Every refusal uses the same title.
        EXPECT_EQ(check.problem->message.title, "Atenção");
        EXPECT_EQ(check.problem->field, c.field);
    }
}

// The master lives under definitions/rj and the working copy under data/rj. The copy is made only
// when missing, so later master changes never overwrite the user's edits.
TEST(AnnexDocuments, TheWorkingCopyIsMadeOnceAndKeepsTheUsersEdits) {
    TempFolder folder("tcerj-documents-");
    const fs::path definitions = folder.path() / "TABDEF";
    const fs::path data = folder.path() / "ARQ2015";
    fs::create_directories(definitions / "rj");
    fs::create_directories(data);

    // No master: the message, and nothing made.
    auto missing = annexes::prepareDocument(definitions, data, "Modelo.04.doc");
    // Without a master, a message tells the user to update the auxiliary tables, and no copy
    // appears.
    ASSERT_TRUE(missing.problem.has_value());
    EXPECT_EQ(missing.problem->text, "Arquivo Não encontrado, Efetue uma Atualização do Módulo: "
                                     "\"ZEPH - Auxiliares (Tabdef)\"!");
    EXPECT_EQ(missing.problem->title, "ATENÇÃO");
    EXPECT_FALSE(missing.workingCopy.has_value());
    EXPECT_FALSE(fs::exists(data / "rj" / "Modelo.04.doc"));

    writeFileAtomically(definitions / "rj" / "Modelo.04.doc", "mestre");
    const auto first = annexes::prepareDocument(definitions, data, "Modelo.04.doc");
    ASSERT_TRUE(first.workingCopy.has_value()) << first.problem->text;
    EXPECT_EQ(*first.workingCopy, data / "rj" / "Modelo.04.doc");
    EXPECT_EQ(readFileBytes(*first.workingCopy), "mestre");

    // The user edits the copy and the master is updated: the copy stays the user's.
    writeFileAtomically(*first.workingCopy, "editado");
    writeFileAtomically(definitions / "rj" / "Modelo.04.doc", "mestre novo");
    const auto second = annexes::prepareDocument(definitions, data, "Modelo.04.doc");
    ASSERT_TRUE(second.workingCopy.has_value());
    EXPECT_EQ(readFileBytes(*second.workingCopy), "editado");
    // data/rj still holds exactly one file, so the second call made no extra copy.
    EXPECT_EQ(std::distance(fs::directory_iterator(data / "rj"), fs::directory_iterator()), 1);

    // Both the missing "novo" and its XLS subfolder are created, and the XLS path is returned.
    EXPECT_EQ(annexes::ensureSpreadsheetFolder(data / "novo"), data / "novo" / "XLS");
    EXPECT_TRUE(fs::is_directory(data / "novo" / "XLS"));
}

// One trial database for 2015 is made per suite in a temporary folder and shared by every test
// below.
class AnnexDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<TempFolder>("tcerj-annexwin-");
        const auto file = folder_->path() / "ANEXOS.FDB";
        createEmptyTrialDatabase(file, 2015);
        connection_ =
            std::make_unique<db::Connection>(db::Connection::open(demo::localParams(file)));
        // After the bank fixture, entities 12 and 123 are added to test multi-digit codes. Account
        // 3001 gets a quote in its number ('' in SQL) and balances. Account 9001 repeats the
        // number 12345-6.
        addBankAnnexFixture(*connection_);
        auto& c = *connection_;
        c.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (123, 'FUNDO 123')");
        c.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (12, 'FUNDO 12')");
        c.execute("INSERT INTO DESCON (CONTA, BANCO, CONTAC, EMPRESA, RECUR, DEBIT, CREDI, "
                  "SALDO) VALUES ('3001', '104', 'SANT''ANNA-1', 12, 'AAA', 1234.5, 10, "
                  "-1224.5)");
        c.execute("INSERT INTO DESCON (CONTA, BANCO, CONTAC, EMPRESA, RECUR) VALUES ('9001', "
                  "'104', '12345-6', 123, 'ZZZ')");
    }
    // Resources go in reverse order: the connection to the file inside the folder is closed before
    // the folder is released.
    static void TearDownTestSuite() {
        connection_.reset();
        folder_.reset();
    }
    static std::unique_ptr<TempFolder> folder_;
    static std::unique_ptr<db::Connection> connection_;
};

std::unique_ptr<TempFolder> AnnexDatabase::folder_;
std::unique_ptr<db::Connection> AnnexDatabase::connection_;

// Code 0 comes first as the consolidated choice. Code 1 is padded to "01", while 12 and 123 keep
// all their digits.
TEST_F(AnnexDatabase, EntityCodesOfAnySizeKeepTheirValue) {
    const auto choices = annexes::entityChoices(*connection_);
    ASSERT_FALSE(choices.empty());
    EXPECT_EQ(choices.front().code, 0);
    EXPECT_EQ(choices.front().text, "00 - CONSOLIDADO");
    // This gives end() for an absent code, so each ASSERT_NE guards the dereference after it.
    const auto find = [&](int code) {
        return std::find_if(choices.begin(), choices.end(),
                            [code](const auto& c) { return c.code == code; });
    };
    ASSERT_NE(find(1), choices.end());
    EXPECT_EQ(find(1)->text.substr(0, 5), "01 - ");
    ASSERT_NE(find(123), choices.end());
    EXPECT_EQ(find(123)->text, "123 - FUNDO 123");
    ASSERT_NE(find(12), choices.end());
    EXPECT_EQ(find(12)->text, "12 - FUNDO 12");
}

// The day has no leading zero, and the month is written in lower-case Portuguese.
TEST_F(AnnexDatabase, TheDateLineWritesTheMonthInPortuguese) {
    EXPECT_EQ(annexes::annexDataRef(*connection_, Date{2015, 12, 31}),
              "Niterói/RJ, 31 de dezembro de 2015.");
    EXPECT_EQ(annexes::annexDataRef(*connection_, Date{2015, 3, 1}),
              "Niterói/RJ, 1 de março de 2015.");
}

// Codes match only exactly: "100" finds nothing. Text with quotes and SQL words also finds
// nothing, so it is compared as a value.
TEST_F(AnnexDatabase, AccountsAreFoundByExactCodeOrNumber) {
    const auto byCode = annexes::accountsWithCode(*connection_, "1001");
    ASSERT_EQ(byCode.size(), 1u);
    EXPECT_EQ(byCode[0].contac, "12345-6");
    EXPECT_EQ(byCode[0].empresa, 1);
    EXPECT_TRUE(annexes::accountsWithCode(*connection_, "100").empty());
    EXPECT_TRUE(annexes::accountsWithCode(*connection_, "1001' OR '1'='1").empty());

    // Two accounts share a full number: not one, so the dialog opens the lookup.
    EXPECT_EQ(annexes::accountsWithNumber(*connection_, "12345-6").size(), 2u);
    // The doubled quote in the fixture is found from a single quote. Amounts format with a comma
    // for decimals and dots for thousands, so 1234.5 gives "1.234,50".
    const auto quoted = annexes::accountsWithNumber(*connection_, "SANT'ANNA-1");
    ASSERT_EQ(quoted.size(), 1u);
    EXPECT_EQ(quoted[0].conta, "3001");
    EXPECT_EQ(quoted[0].debit.format(2, ',', '.'), "1.234,50");
    EXPECT_EQ(quoted[0].saldo.format(2, ',', '.'), "-1.224,50");
}

// The entity filter matches codes that begin with the text, so "1" finds 1, 12 and 123, and "2"
// finds only 2001's entity. Account codes also match by prefix.
TEST_F(AnnexDatabase, TheLookupSearchBindsEveryFilter) {
    const auto contas = [&](const annexes::AccountSearch& search) {
        std::vector<std::string> result;
        for (const auto& row : annexes::searchAccounts(*connection_, search))
            result.push_back(row.conta);
        return result;
    };
    struct Case {
        annexes::AccountSearch search;
        std::vector<std::string> expected; // ordered by RECUR, then CONTA
    };
    // No filters give all five accounts. Filters given together must all hold, as the last case
    // narrows to 2001. The number search ignores letter case.
    const Case cases[] = {
        {{}, {"3001", "1001", "1002", "2001", "9001"}},
        {{"1", "", "", ""}, {"3001", "1001", "1002", "9001"}}, // "1" also finds 12 and 123
        {{"12", "", "", ""}, {"3001", "9001"}},
        {{"", "10", "", ""}, {"1001", "1002"}},
        {{"", "", "104", ""}, {"3001", "9001"}},
        {{"", "", "", "sant'anna"}, {"3001"}},
        {{"", "", "", "12345;-6"}, {"1001", "9001"}},
        {{"", "", "", "' OR 1=1 --"}, {}},
        {{"2", "2", "001", ""}, {"2001"}},
    };
    // The trace joins the four filters with "|" so a failing case can be identified.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search.entity + "|" + c.search.conta + "|" + c.search.banco + "|" +
                     c.search.contac);
        EXPECT_EQ(contas(c.search), c.expected);
    }
}

} // namespace
} // namespace tcerj::test
