/*
 * Tests databaseErrorReport, which turns a database error text into the message boxes to show and
 * an action. Each matching step adds its own box, so one text can give several. A deadlock or a
 * lock conflict gives a program-ending warning, and no later step adds a box. Text that no step
 * matches gets the generic "Ocorreram Problemas" box. Only the discount-detail and locked-database
 * checks query SideQueries here. When such a query throws or returns nothing, its step shows no
 * box and the generic one is shown instead.
 */
#include "common/database_error_report.h"

#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tcerj {
namespace {

// Stands in for the short-lived side connection.
class FakeSideQueries : public SideQueries {
public:
    // By default both detail settings are "S" and a lock is held ("S") by MARIA, so each test
    // changes only what it checks.
    std::optional<std::string> revenueDetail = "S";
    std::optional<std::string> discountDetail = "S";
    std::optional<DatabaseLock> lock = DatabaseLock{"S", "MARIA", "Fechamento do mês"};
    bool fail = false;
    // Counts every query, so tests can check that ordinary messages never reach the side
    // connection.
    int calls = 0;

    std::optional<std::string> configValue(std::string_view module,
                                           std::string_view parameter) override {
        ++calls;
        // With fail set, every query throws, as a connection that cannot be opened would.
        if (fail)
            throw std::runtime_error("Unable to complete network request to host \"srv\".");
        // Any other module or parameter gives an empty string, not nullopt.
        if (module != "CONTAS")
            return std::string();
        if (parameter == "RECEITA_DETALHE")
            return revenueDetail;
        if (parameter == "CTA_PAG_DESCO")
            return discountDetail;
        return std::string();
    }
    std::optional<DatabaseLock> databaseLock() override {
        ++calls;
        if (fail)
            throw std::runtime_error("I/O error during \"open\" operation");
        return lock;
    }
};

UserMessage error(std::string text) {
    return {"Erro", std::move(text), MessageIcon::Error};
}

UserMessage warning(std::string text) {
    return {"Atenção", std::move(text), MessageIcon::Warning};
}

// Box texts use '\r' alone as the line separator. Most end where the error detail is appended.
const std::string kProblems = "Ocorreram Problemas...\r";
const std::string kFinish =
    "Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o "
    "problema entre em contato com seu representante ou suporte técnico, informando o "
    "problema abaixo.\r\rDescrição do problema: \r";
const std::string kForeignKey =
    "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar "
    "ou excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:\r";
const std::string kPrimaryKey = "Atenção!!! \r\rViolação de Chave Primária! Registro já "
                                "Existe...\r\rA Operação será cancelada.\r";
const std::string kRequired =
    "Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor";
const std::string kColumn =
    "Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização "
    "do TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro "
    "Campo Não Encontrado:";
const std::string kCheck = "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá "
                           "ficar negativo devido já existir uma anulação! \rA Operação será "
                           "cancelada.\r\r Checagem:\r";
const std::string kLocked =
    "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA "
    "Operação será cancelada.\r\rUsuário responsável pelo bloqueio: ";

// The discount-detail step needs all its markers: the UNQ1 constraint, the DESCON_DETALHE table
// and the trigger line. The test at 944 drops the trigger line.
const std::string kDiscountDetail =
    "violation of PRIMARY or UNIQUE KEY constraint \"UNQ1_DESCON_DETALHE\" on table "
    "\"DESCON_DETALHE\"\n-At trigger 'TAI_RECEIT_DESCON_DETALHE_DESCSUB_SUBORD' line: 4, col: 7";
const std::string kLockedDatabase = "exception 3\n-E_BLOQUEIO\n-Operação não permitida, banco "
                                    "de dados bloqueado!\n-At trigger 'TBI_DESEMP' line: 3";

struct Case {
    const char* name;
    std::string message;
    std::vector<UserMessage> expected;
    // Only the program-ending cases set an action.
    ErrorAction action = ErrorAction::none();
};

// Names the case instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

std::vector<Case> cases() {
    const std::string pk = "violation of PRIMARY or UNIQUE KEY constraint \"PK_CADLIC\" on table "
                           "\"CADLIC\"\n-Problematic key value is (\"CODIGO\" = 1)";
    // This duplicate-value form gets the same primary-key box as the constraint form.
    const std::string unique = "attempt to store duplicate value (visible to active "
                               "transactions) in unique index \"UNQ_NOME\"\n-Problematic key "
                               "value is (\"NOME\" = 'A')";
    const std::string fk = "violation of FOREIGN KEY constraint \"FK_X\" on table \"Y\"\n"
                           "-Foreign key references are present for the record\n"
                           "-Problematic key value is (\"CODIGO\" = 1)";
    const std::string column =
        "Dynamic SQL Error\n-SQL error code = -206\n-Column unknown\n-NOME2\n-At line 1, column 8";
    const std::string table =
        "Dynamic SQL Error\n-SQL error code = -204\n-Table unknown\n-XYZ\n-At line 1, column 15";
    const std::string deadlock = "deadlock\n-update conflicts with concurrent update\n"
                                 "-concurrent transaction number is 123";
    // A lock conflict that also mentions a deadlock ends the program like a plain deadlock.
    const std::string noWait = "lock conflict on no wait transaction\n-deadlock\n-update "
                               "conflicts with concurrent update\n-concurrent transaction "
                               "number is 123";
    // It looks like a connection failure, but no step matches it, so the generic box is shown.
    const std::string network = "Unable to complete network request to host \"srv\".\n"
                                "-Failed to establish a connection.";
    const std::string nullColumn =
        "validation error for column \"T\".\"NOME\", value \"*** null ***\"";
    const std::string annulled =
        "exception 5\n-E_CHECAGEM\n-Valor menor que o anulado \"VALOR_MENOR_ANULADO\" em DESEMP";
    // "FK_PK_ITEM" contains both "FK_" and "PK_". Two steps match, and two boxes are expected,
    // foreign key first.
    const std::string fkAndPk = "violation of FOREIGN KEY constraint \"FK_PK_ITEM\" on table "
                                "\"ITEM\"";
    // The primary-key and unknown-column boxes show the error upper-cased, while the generic box
    // keeps it as written. The foreign-key and check boxes show only the name through its closing
    // quote: "FK_X\"" from "\"FK_X\" on table". With no closing quote they take the rest of the
    // text. The last case shows that a foreign key after a deadlock adds no box.
    return {
        {"PrimaryKey",
         pk,
         {error(kPrimaryKey + "VIOLATION OF PRIMARY OR UNIQUE KEY CONSTRAINT \"PK_CADLIC\" ON "
                              "TABLE \"CADLIC\"\n-PROBLEMATIC KEY VALUE IS (\"CODIGO\" = 1)")}},
        {"UniqueIndex",
         unique,
         {error(kPrimaryKey + "ATTEMPT TO STORE DUPLICATE VALUE (VISIBLE TO ACTIVE TRANSACTIONS) "
                              "IN UNIQUE INDEX \"UNQ_NOME\"\n-PROBLEMATIC KEY VALUE IS (\"NOME\" "
                              "= 'A')")}},
        {"ForeignKeyShowsTheConstraint", fk, {error(kForeignKey + "FK_X\"")}},
        {"ForeignKeyWithoutClosingQuote",
         "constraint FK_X on table Y",
         {error(kForeignKey + "FK_X on table Y")}},
        {"EveryMatchingStepShowsItsBox",
         fkAndPk,
         {error(kForeignKey + "FK_PK_ITEM\""),
          error(kPrimaryKey + "VIOLATION OF FOREIGN KEY CONSTRAINT \"FK_PK_ITEM\" ON TABLE "
                              "\"ITEM\"")}},
        {"ValueBelowAnnulled", annulled, {error(kCheck + "VALOR_MENOR_ANULADO\"")}},
        {"RequiredField", "Field 'NOME' must have a value", {error(kRequired)}},
        {"ColumnUnknown",
         column,
         {error(kColumn + "DYNAMIC SQL ERROR\n-SQL ERROR CODE = -206\n-COLUMN UNKNOWN\n-NOME2\n"
                          "-AT LINE 1, COLUMN 8")}},
        {"TableUnknownIsNotRecognised", table, {error(kProblems + table)}},
        {"NullColumnIsNotRecognised", nullColumn, {error(kProblems + nullColumn)}},
        {"NetworkIsNotRecognised", network, {error(kProblems + network)}},
        {"Unmatched", "anything else", {error(kProblems + "anything else")}},
        {"Empty", "", {error(kProblems)}},
        {"DeadlockEndsTheProgram",
         deadlock,
         {warning(kFinish + deadlock)},
         ErrorAction::endProgram()},
        {"NoWaitConflictEndsTheProgram",
         noWait,
         {warning(kFinish + noWait)},
         ErrorAction::endProgram()},
        {"NothingAfterTheDeadlockBox",
         deadlock + "\n-FK_A\"",
         {warning(kFinish + deadlock + "\n-FK_A\"")},
         ErrorAction::endProgram()},
    };
}

class DatabaseErrorReportCases : public testing::TestWithParam<Case> {};

TEST_P(DatabaseErrorReportCases, ShowsTheBoxesOfEveryMatchingStep) {
    const Case& c = GetParam();
    FakeSideQueries side;
    const auto result = databaseErrorReport(c.message, side);
    EXPECT_TRUE(result.shown);
    EXPECT_EQ(result.messages, c.expected);
    EXPECT_EQ(result.action, c.action);
    // Not one of these messages may query the side connection.
    EXPECT_EQ(side.calls, 0) << "no side connection outside steps 1 and 8";
}

// Each instance is named after Case::name, so a failure reads like ".../PrimaryKey" instead of an
// index.
INSTANTIATE_TEST_SUITE_P(AllCases, DatabaseErrorReportCases, testing::ValuesIn(cases()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(DatabaseErrorReport, DiscountDetailExplainedWhenADetailIsSwitchedOff) {
    struct Setting {
        std::optional<std::string> revenue;
        std::optional<std::string> discount;
        bool explained;
    };
    // The explanation needs one setting to read "N", spaces around it ignored, as " N " shows.
    // Both "S" or both empty give the generic box. A nullopt discount setting also gives it, even
    // with the revenue setting at "N".
    const Setting settings[] = {
        {"N", "S", true}, {"S", " N ", true},         {"S", "S", false},
        {"", "", false},  {"N", std::nullopt, false}, // the side connection failed
    };
    for (const auto& s : settings) {
        FakeSideQueries side;
        side.revenueDetail = s.revenue;
        side.discountDetail = s.discount;
        const auto result = databaseErrorReport(kDiscountDetail, side);
        ASSERT_FALSE(result.messages.empty());
        const auto& first = result.messages.front();
        if (s.explained) {
            EXPECT_EQ(first.title, "Atenção");
            EXPECT_EQ(first.icon, MessageIcon::Warning);
            EXPECT_EQ(first.text.rfind("Violação de Chave Única de Detalhamento ao inserir "
                                       "descontos de pagamento!",
                                       0),
                      0u);
            // Like the program-ending box, the explanation ends with the original error after
            // "Descrição do problema: \r".
            const std::string ending = "Descrição do problema: \r" + kDiscountDetail;
            ASSERT_GE(first.text.size(), ending.size());
            EXPECT_EQ(first.text.substr(first.text.size() - ending.size()), ending);
            EXPECT_EQ(result.messages.size(), 1u) << "the explanation is the report";
        } else {
            // The constraint name still carries no "PK_" nor "FK_": nothing else matches.
            EXPECT_EQ(result.messages, std::vector{error(kProblems + kDiscountDetail)});
        }
    }
}

TEST(DatabaseErrorReport, DiscountDetailNeedsEveryMarker) {
    FakeSideQueries side;
    // Without the trigger line the message is not the discount-detail case, so no query is made
    // even with "N".
    side.revenueDetail = "N";
    const std::string message = "violation of PRIMARY or UNIQUE KEY constraint "
                                "\"UNQ1_DESCON_DETALHE\" on table \"DESCON_DETALHE\"";
    EXPECT_EQ(databaseErrorReport(message, side).messages, std::vector{error(kProblems + message)});
    EXPECT_EQ(side.calls, 0);
}

TEST(DatabaseErrorReport, FailedSideConnectionShowsNoBoxForItsStep) {
    FakeSideQueries side;
    side.fail = true;
    EXPECT_EQ(databaseErrorReport(kDiscountDetail, side).messages,
              std::vector{error(kProblems + kDiscountDetail)});
    // A throwing lock query, and below it an empty one, leave only the generic box.
    EXPECT_EQ(databaseErrorReport(kLockedDatabase, side).messages,
              std::vector{error(kProblems + kLockedDatabase)});

    side.fail = false;
    side.lock = std::nullopt;
    EXPECT_EQ(databaseErrorReport(kLockedDatabase, side).messages,
              std::vector{error(kProblems + kLockedDatabase)});
}

TEST(DatabaseErrorReport, LockedDatabaseNamesWhoLockedIt) {
    FakeSideQueries side;
    // A held lock names its user and their note, then "Erro:" and the original text.
    EXPECT_EQ(databaseErrorReport(kLockedDatabase, side).messages,
              std::vector{error(kLocked + "MARIA\rMensagem do usuário: Fechamento do mês\r\rErro:" +
                                kLockedDatabase)});

    side.lock = DatabaseLock{"N", "MARIA", "x"};
    // When the lock flag is not "S", the box holds only the original text, without the generic
    // heading.
    EXPECT_EQ(databaseErrorReport(kLockedDatabase, side).messages,
              std::vector{error(kLockedDatabase)});

    side.lock = DatabaseLock{"S", "", ""};
    // A held lock with empty user and note still gives the lock box, with just the labels, here
    // for "Falha catastrófica".
    EXPECT_EQ(databaseErrorReport("Falha catastrófica", side).messages,
              std::vector{error(kLocked + "\rMensagem do usuário: \r\rErro:Falha catastrófica")});
}

} // namespace
} // namespace tcerj
