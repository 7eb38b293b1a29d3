// Real Firebird failures provoked on a fresh embedded database, and what the user is told.
// The database layer's errors are the client's status texts, so the handler sees them as
// "other" errors.
#include "common/database_error_report.h"
#include "common/error_translation.h"
#include "common/text_filters.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/result_set.h"
#include "db/transaction.h"
#include "db_test_support.h"

#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace tcerj {
namespace {

// A stub that answers every side lookup with nothing, so the report is built only from the message
// text.
class NoSideConnection : public SideQueries {
public:
    std::optional<std::string> configValue(std::string_view, std::string_view) override {
        return std::nullopt;
    }
    std::optional<DatabaseLock> databaseLock() override { return std::nullopt; }
};

// Runs the action and returns the database's own message from the DbError it throws. If nothing is
// thrown, it records a non-fatal gtest failure and returns an empty string.
std::string failure(const std::function<void()>& action) {
    try {
        action();
    } catch (const db::DbError& e) {
        return e.dbMessage();
    }
    ADD_FAILURE() << "no database error";
    return {};
}

UserMessage errorBox(std::string text) {
    return {"Erro", std::move(text), MessageIcon::Error};
}

UserMessage otherErrorBox(const std::string& message) {
    return {"Atenção", "O seguinte erro ocorreu...\rErro:" + message, MessageIcon::Information};
}

// CADLIC row 1 is referenced by ITEM row 10. This means that deleting it, or inserting an ITEM
// with an unknown CODIGO, breaks FK_ITEM_CADLIC.
class ErrorTranslationOnFirebird : public testing::Test {
protected:
    void SetUp() override {
        auto& c = db.connection();
        c.execute("CREATE TABLE CADLIC (CODIGO INTEGER NOT NULL, NOME VARCHAR(40) NOT NULL, "
                  "CONSTRAINT PK_CADLIC PRIMARY KEY (CODIGO))");
        c.execute("CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, CODIGO INTEGER, "
                  "CONSTRAINT FK_ITEM_CADLIC FOREIGN KEY (CODIGO) REFERENCES CADLIC (CODIGO))");
        c.execute("INSERT INTO CADLIC VALUES (1, 'Secretaria de Fazenda')");
        c.execute("INSERT INTO CADLIC VALUES (2, 'Câmara')");
        c.execute("INSERT INTO ITEM VALUES (10, 1)");
    }

    db::Connection& conn() { return db.connection(); }

    test::TempDatabase db;
    NoSideConnection side;
};

TEST_F(ErrorTranslationOnFirebird, KeyViolation) {
    // CODIGO 1 already exists, so the insert breaks PK_CADLIC.
    const auto message = failure([&] { conn().execute("INSERT INTO CADLIC VALUES (1, 'Outra')"); });
    ASSERT_NE(message.find("violation of PRIMARY or UNIQUE KEY constraint \"PK_CADLIC\""),
              std::string::npos)
        << message;

    // The report appends the whole message in upper case and asks for no further action.
    // translateError, given the same text as an Other error, shows only the generic box.
    const auto report = databaseErrorReport(message, side);
    EXPECT_EQ(report.messages,
              std::vector{errorBox("Atenção!!! \r\rViolação de Chave Primária! Registro já "
                                   "Existe...\r\rA Operação será cancelada.\r" +
                                   upperAscii(message))});
    EXPECT_EQ(report.action, ErrorAction::none());
    const auto handled = translateError({ErrorKind::Other, message, false});
    EXPECT_EQ(handled.messages, std::vector{otherErrorBox(message)});
}

TEST_F(ErrorTranslationOnFirebird, ForeignKeyViolationOnInsertAndDelete) {
    const std::string expected = "Atenção!!! \r\rExistem Registros que dependem do Registro que "
                                 "você está tentando alterar ou excluir...\rA Operação será "
                                 "cancelada.\r\r Erro de chave estrangeira:\rFK_ITEM_CADLIC\"";
    for (const char* sql :
         {"INSERT INTO ITEM VALUES (11, 99)", "DELETE FROM CADLIC WHERE CODIGO = 1"}) {
        // A child pointing at the missing CODIGO 99 and the delete of a referenced parent must
        // both produce the same box.
        const auto message = failure([&] { conn().execute(sql); });
        ASSERT_NE(message.find("violation of FOREIGN KEY constraint \"FK_ITEM_CADLIC\""),
                  std::string::npos)
            << message;
        EXPECT_EQ(databaseErrorReport(message, side).messages, std::vector{errorBox(expected)})
            << sql;
    }
}

TEST_F(ErrorTranslationOnFirebird, UnknownColumnNamesTheColumn) {
    const auto message = failure([&] { conn().query("SELECT NOME2 FROM CADLIC"); });
    ASSERT_NE(message.find("Column unknown"), std::string::npos) << message;

    // translateError picks the column name out of the message and puts it in a structure-error
    // box.
    const auto handled = translateError({ErrorKind::Other, message, false});
    ASSERT_EQ(handled.messages.size(), 1u);
    EXPECT_EQ(handled.messages[0].title, "ERRO DE ESTRUTURA");
    EXPECT_EQ(handled.messages[0].text.rfind("O Campo \"NOME2\" não foi encontrado na tabela !! "
                                             "\r",
                                             0),
              0u)
        << handled.messages[0].text;

    const auto report = databaseErrorReport(message, side);
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0].text.rfind("Atenção!!! \r\rCampo não encontrado na Tabela", 0),
              0u);
}

TEST_F(ErrorTranslationOnFirebird, UnknownTableNamesTheTable) {
    // The table name picked out by translateError must be CADLIC_2024. The report has no case for
    // this, so it falls back to the generic box.
    const auto message = failure([&] { conn().query("SELECT * FROM CADLIC_2024"); });
    ASSERT_NE(message.find("Table unknown"), std::string::npos) << message;

    const auto handled = translateError({ErrorKind::Other, message, false});
    ASSERT_EQ(handled.messages.size(), 1u);
    EXPECT_EQ(handled.messages[0].title, "ERRO DE ESTRUTURA");
    EXPECT_EQ(handled.messages[0].text.rfind(
                  "A Tabela \"CADLIC_2024\" não foi encontrada no banco de dados !! \r", 0),
              0u)
        << handled.messages[0].text;
    EXPECT_EQ(databaseErrorReport(message, side).messages,
              std::vector{errorBox("Ocorreram Problemas...\r" + message)});
}

TEST_F(ErrorTranslationOnFirebird, MissingRequiredValue) {
    // NOME is NOT NULL and left out, so the insert fails validation, which the report shows as the
    // generic box.
    const auto message = failure([&] { conn().execute("INSERT INTO CADLIC (CODIGO) VALUES (3)"); });
    ASSERT_NE(message.find("validation error for column"), std::string::npos) << message;
    EXPECT_EQ(databaseErrorReport(message, side).messages,
              std::vector{errorBox("Ocorreram Problemas...\r" + message)});
}

// Two writers each holding the row the other wants: Firebird picks one of them.
TEST_F(ErrorTranslationOnFirebird, DeadlockEndsTheProgram) {
    // A second connection on the same file lets two transactions hold row locks at once.
    auto other = db::Connection::open(db.params());
    auto first = conn().begin();
    auto second = other.begin();
    // Each transaction locks a different row before asking for the other's row.
    first.execute("UPDATE CADLIC SET NOME = 'A' WHERE CODIGO = 1");
    second.execute("UPDATE CADLIC SET NOME = 'B' WHERE CODIGO = 2");

    // The first writer waits for the second's row in a thread of its own.
    auto firstWaits = std::async(std::launch::async, [&] {
        try {
            // This update blocks on the row that second holds, which is why it runs on its own
            // thread.
            first.execute("UPDATE CADLIC SET NOME = 'C' WHERE CODIGO = 2");
            first.commit();
            return std::string();
        } catch (const db::DbError& e) {
            first.rollback(); // the survivor goes on only when the victim lets its row go
            return e.dbMessage();
        }
    });
    std::string secondMessage;
    try {
        second.execute("UPDATE CADLIC SET NOME = 'C' WHERE CODIGO = 1");
        second.commit();
    } catch (const db::DbError& e) {
        second.rollback();
        secondMessage = e.dbMessage();
    }
    const auto firstMessage = firstWaits.get();
    // Exactly one side must have failed, so exactly one of the two messages is empty.
    EXPECT_NE(firstMessage.empty(), secondMessage.empty()) << "exactly one writer is the victim";
    const auto message = firstMessage.empty() ? secondMessage : firstMessage;
    // The search is done in upper case so that it does not depend on how the message capitalizes
    // the word.
    ASSERT_NE(upperAscii(message).find("DEADLOCK"), std::string::npos) << message;

    const auto report = databaseErrorReport(message, side);
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0].title, "Atenção");
    EXPECT_EQ(report.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(report.messages[0].text,
              "Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir "
              "o problema entre em contato com seu representante ou suporte técnico, informando "
              "o problema abaixo.\r\rDescrição do problema: \r" +
                  message);
    // A deadlock is the case that ends the program, shown as a warning.
    EXPECT_EQ(report.action, ErrorAction::endProgram());
}

TEST(ErrorTranslationOnFirebirdServer, UnreachableServerReconnects) {
    // There is no fixture here: opening a remote path on a local port fails before any database
    // exists.
    const auto message = failure([] {
        db::Connection::open({"127.0.0.1/1:/nenhum/ZEPH2024.FDB", "SYSDBA", "x", ""});
    });
    ASSERT_NE(upperAscii(message).find("UNABLE TO COMPLETE"), std::string::npos) << message;
    const auto handled = translateError({ErrorKind::Other, message, false});
    const UserMessage expected{"Atenção", "FALHA DE CONEXÃO. TENTE NOVAMENTE!!" + message,
                               MessageIcon::Information};
    EXPECT_EQ(handled.messages, std::vector{expected});
    // The connection failure becomes an information box, and the action asks for a reconnect with
    // the arguments shown.
    EXPECT_EQ(handled.action, ErrorAction::reconnect(1, 33));
}

} // namespace
} // namespace tcerj
