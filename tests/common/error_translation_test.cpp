/*
 * Checks translateError, which turns an error's kind, raw message and debugger flag into an
 * ErrorReport holding user messages and an ErrorAction. Most expectations sit in the Case rows
 * built by cases(). These cover the data-layer patterns in the handler's order, conversion errors
 * and Firebird client status texts, and one parameterized test runs every row. Structure messages
 * are compared only up to the update advice, and that advice is checked on its own. Separate tests
 * cover how the advice differs per message, the memory-access kind under the debugger flag,
 * carriage-return line breaks, and odd inputs that must still yield one message.
 */
#include "common/error_translation.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace tcerj {
namespace {

// Opening of the update advice that follows every structure message; the parameterized test
// expects it right after the row's expected text.
constexpr const char* kAdviceOpening =
    "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"";
// Prefix placed before a lost-connection message, which otherwise keeps its own text.
constexpr const char* kConnection = "FALHA DE CONEXÃO. TENTE NOVAMENTE!!";
// Prefix for each unrecognized message of the Other kind; an empty message gives this prefix
// alone.
constexpr const char* kOther = "O seguinte erro ocorreu...\rErro:";
// Closes the messages for an unknown field, table or column. Its trailing "\r\r" marks where the
// update advice begins.
const std::string kHowTo = "\rAtualize a estrutura dos arquivos!!!\rComo: \"Módulo Principal\"- "
                           "Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\r";

// Real status texts of Firebird 3, as its client formats them ("-" before each
// continuation line), and the same texts without the dashes.
const std::string kPkViolation =
    "violation of PRIMARY or UNIQUE KEY constraint \"PK_CADLIC\" on table \"CADLIC\"\n"
    "-Problematic key value is (\"CODIGO\" = 1)";
const std::string kUniqueIndex = "attempt to store duplicate value (visible to active "
                                 "transactions) in unique index \"UNQ_NOME\"\n"
                                 "-Problematic key value is (\"NOME\" = 'A')";
const std::string kFkViolation = "violation of FOREIGN KEY constraint \"FK_X\" on table \"Y\"\n"
                                 "-Foreign key reference target does not exist\n"
                                 "-Problematic key value is (\"CODIGO\" = 5)";
// Unknown-column text with the client's dashes; the expected name is the line after "Column
// unknown".
const std::string kColumnUnknown =
    "Dynamic SQL Error\n-SQL error code = -206\n-Column unknown\n-NOME2\n-At line 1, column 8";
// The same text without dashes must produce the same message as the dashed form.
const std::string kColumnUnknownPlain =
    "Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nNOME2\nAt line 1, column 8";
// A qualified name is kept whole in the message, dot included.
const std::string kQualifiedColumnUnknown =
    "Dynamic SQL Error\n-SQL error code = -206\n-Column unknown\n-A.NOME2\n-At line 1, column 8";
const std::string kTableUnknown =
    "Dynamic SQL Error\n-SQL error code = -204\n-Table unknown\n-XYZ\n-At line 1, column 15";
const std::string kTableUnknownPlain =
    "Dynamic SQL Error\nSQL error code = -204\nTable unknown\nXYZ\nAt line 1, column 15";
// Deadlock, lock-conflict and null-column texts, like the key violations, come back unchanged
// behind kOther.
const std::string kDeadlock = "deadlock\n-update conflicts with concurrent update\n"
                              "-concurrent transaction number is 123";
const std::string kNoWaitConflict = "lock conflict on no wait transaction\n-deadlock\n"
                                    "-update conflicts with concurrent update\n"
                                    "-concurrent transaction number is 123";
// A lost connection keeps this text behind kConnection and asks for a reconnect under both the
// Database and the Other kind.
const std::string kUnableToConnect =
    "Unable to complete network request to host \"srv\".\n-Failed to establish a connection.";
const std::string kNullColumn =
    "validation error for column \"T\".\"NOME\", value \"*** null ***\"";

// One table row. name is both the test suffix and the printed name, kind and message form the
// input, and expected gives the title, icon and text. The last two fields default to no action and
// to a comparison of the full text.
struct Case {
    const char* name;
    ErrorKind kind;
    std::string message;
    UserMessage expected; // for structure messages `text` stops before the update advice
    ErrorAction action = ErrorAction::none();
    bool structure = false;
};

// Builds the usual message titled "Atenção". Only the exact "Key violation" row passes Warning
// instead of the default Information icon.
UserMessage attention(std::string text, MessageIcon icon = MessageIcon::Information) {
    return {"Atenção", std::move(text), icon};
}

// Builds a structure message; rows that use it also set structure, so only this prefix of the text
// is compared.
UserMessage structure(std::string text) {
    return {"ERRO DE ESTRUTURA", std::move(text), MessageIcon::Information};
}

// Names the case instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

std::vector<Case> cases() {
    using K = ErrorKind;
    // The two reconnect actions differ only in the second argument, which is empty for the
    // Database kind and 33 for the Other kind. Actions are compared whole, so each row must carry
    // the matching one.
    const auto reconnectData = ErrorAction::reconnect(1, std::nullopt);
    const auto reconnectDriver = ErrorAction::reconnect(1, 33);
    // A pattern that lacks its quotes, name or range parts falls back to the raw message.
    // "EarlierCaseWins" shows that when a message holds two patterns, the first one in handler
    // order decides.
    return {
        // Database errors, in the handler's order.
        {"FieldNotFound",
         K::Database,
         "Table1: Field 'NOME' not found",
         structure("O Campo \"NOME\" não foi encontrado na tabela Table1!! " + kHowTo),
         {},
         true},
        {"FieldNotFoundAtStartFallsBack", K::Database, "Field 'NOME' not found",
         attention("Field 'NOME' not found")},
        {"FieldNotFoundWithoutQuotesFallsBack", K::Database, "Table1: Field NOME not found",
         attention("Table1: Field NOME not found")},
        {"FieldOfOtherType",
         K::Database,
         "qryCadlic: Field 'VALOR' is not of the expected type",
         structure("O Tipo do Campo \"VALOR\" foi modificado !!  \rAtualize a estrutura dos "
                   "arquivos!!!\rEntre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção "
                   "da Base de Dados\" - \"Correção da Estrutura\"!!!\r\r"),
         {},
         true},
        {"KeyViolationExactly", K::Database, "Key violation",
         attention("Não foi possível inserir este Registro. Violação de Chave!!",
                   MessageIcon::Warning)},
        {"MasterHasDetails", K::Database, "Master has detail records. Cannot delete or modify.",
         attention("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) "
                   "cadastro(s).\r\rVerifique e tente novamente...")},
        {"InvalidDate", K::Database, "'31/02/2020' is not a valid date",
         attention("Data inválida, favor redigitá-la.")},
        {"RequiredFieldKeepsQuotes", K::Database, "Field 'NOME' must have a value",
         attention("O Campo 'NOME' deve ser preenchido!!")},
        {"RequiredFieldTooShortFallsBack", K::Database, "X must have a value",
         attention("X must have a value")},
        {"RecordLocked", K::Database, "Record locked by another user. Table: CADLIC",
         attention("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro "
                   "usuário.\r\rVerifique, ou tente mais tarde.")},
        {"RecordDeleted", K::Database, "Record/Key deleted",
         attention("Este registro foi excluído por outro usuário!!")},
        {"FieldValueRequired", K::Database, "Field value required. Field: NOME",
         attention("O Campo NOME deve ser preenchido!!")},
        {"FieldValueRequiredWithoutNameFallsBack", K::Database, "Field value required",
         attention("Field value required")},
        {"ClosedDataset", K::Database, "Cannot perform this operation on a closed dataset",
         attention("Um Arquivo utilizado por esta janela não está Aberto!!")},
        {"NoPrinter", K::Database, "There is no default printer currently selected",
         attention("ATENÇÃO! Não existe impressora instala ou definida como padrão.")},
        {"TableDoesNotExist", K::Database, "Table does not exist. File: CADLIC.DB",
         attention("O Arquivo não existe. -> CADLIC.DB")},
        {"NotInEditMode", K::Database, "Dataset not in edit or insert mode",
         attention("O Arquivo não está em modo edição ou inserção!!")},
        {"FocusDisabled", K::Database, "Cannot focus a disabled or invisible window",
         attention("Não é possível focar uma janela invisível ou inexistente!!")},
        {"EmptyDataset", K::Database, "Cannot perform this operation on an empty dataset",
         attention("Operação inválida em uma tabela vazia!!")},
        {"CircularDatalinks", K::Database, "Circular datalinks are not allowed",
         attention("Ocorreu um Circular Datalink!!")},
        {"InvalidFloat", K::Database, "'1,2x' is not a valid floating point value",
         attention("Número inválido favor redigitá-lo!")},
        {"KeyViolationWithinText", K::Database, "Key violation.\nCODIGO = 1",
         attention("Violação de chave primária! Código já existe! Verifique! \rKey "
                   "violation.\nCODIGO = 1")},
        {"InvalidInput", K::Database, "Invalid input value.  Use escape key to abandon changes",
         attention("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para "
                   "retornar o conteúdo anterior")},
        {"RangeConsumption", K::Database, rangeErrorMessage("150", "PercConsumo", "0", "100"),
         attention("O Valor Informado de: <150%> é Inválido!!  O Valor do Campo  <Percentual de "
                   "Consumo>  deve estar entre  <0>  e  <100%>")},
        {"RangeLoss", K::Database, rangeErrorMessage("-1,5", "PercPerda", "0", "99,99"),
         attention("O Valor Informado de: <-1,5%> é Inválido!!  O Valor do Campo  <Percentual "
                   "da Perda>  deve estar entre  <0>  e  <99,99%>")},
        {"RangeTrimsParts", K::Database,
         " 7 is not a valid value for field ' QTDE '. The allowed range is  1  to  5 ",
         attention("O Valor Informado de: <7%> é Inválido!!  O Valor do Campo  <QTDE>  deve "
                   "estar entre  <1>  e  <5%>")},
        {"RangeUnparsableFallsBack", K::Database, "7 is not a valid value for field QTDE",
         attention("7 is not a valid value for field QTDE")},
        {"ConnectionLostInDataLayer", K::Database, kUnableToConnect,
         attention(kConnection + kUnableToConnect), reconnectData},
        {"UnmatchedShowsItself", K::Database, "Something odd happened",
         attention("Something odd happened")},
        {"EmptyDatabaseMessage", K::Database, "", attention("")},
        {"FirebirdKeyViolationAsDataLayer", K::Database, kPkViolation, attention(kPkViolation)},
        {"EarlierCaseWins", K::Database, "Record locked by another user: Key violation",
         attention("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro "
                   "usuário.\r\rVerifique, ou tente mais tarde.")},

        // Conversion and memory errors.
        {"Conversion", K::Conversion, "'abc' is not a valid integer value",
         attention("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da "
                   "faixa permitida! O seguinte Erro Ocorreu:'abc' is not a valid integer "
                   "value")},

        // Other errors: the Firebird client's status texts.
        {"TableUnknown",
         K::Other,
         kTableUnknown,
         structure("A Tabela \"XYZ\" não foi encontrada no banco de dados !! " + kHowTo),
         {},
         true},
        {"TableUnknownWithoutDashes",
         K::Other,
         kTableUnknownPlain,
         structure("A Tabela \"XYZ\" não foi encontrada no banco de dados !! " + kHowTo),
         {},
         true},
        {"TableUnknownAtStart",
         K::Other,
         "Table unknown\r\nCADLIC_2\r\nAt line 1",
         structure("A Tabela \"CADLIC_2\" não foi encontrada no banco de dados !! " + kHowTo),
         {},
         true},
        {"ColumnUnknown",
         K::Other,
         kColumnUnknown,
         structure("O Campo \"NOME2\" não foi encontrado na tabela !! " + kHowTo),
         {},
         true},
        {"ColumnUnknownWithoutDashes",
         K::Other,
         kColumnUnknownPlain,
         structure("O Campo \"NOME2\" não foi encontrado na tabela !! " + kHowTo),
         {},
         true},
        {"QualifiedColumnUnknown",
         K::Other,
         kQualifiedColumnUnknown,
         structure("O Campo \"A.NOME2\" não foi encontrado na tabela !! " + kHowTo),
         {},
         true},
        {"ColumnUnknownWithoutNameFallsBack", K::Other, "Column unknown",
         attention(kOther + std::string("Column unknown"))},
        {"ConnectionLost", K::Other, kUnableToConnect, attention(kConnection + kUnableToConnect),
         reconnectDriver},
        {"PrimaryKey", K::Other, kPkViolation, attention(kOther + kPkViolation)},
        {"ForeignKey", K::Other, kFkViolation, attention(kOther + kFkViolation)},
        {"Deadlock", K::Other, kDeadlock, attention(kOther + kDeadlock)},
        {"NoWaitConflict", K::Other, kNoWaitConflict, attention(kOther + kNoWaitConflict)},
        {"NullInNotNullColumn", K::Other, kNullColumn, attention(kOther + kNullColumn)},
        {"EmptyOther", K::Other, "", attention(kOther)},
    };
}

class TranslateError : public testing::TestWithParam<Case> {};

TEST_P(TranslateError, GivesTheCasesMessageAndAction) {
    const Case& c = GetParam();
    // The false flag means no debugger, which matters only for the MemoryAccess kind tested below.
    const auto report = translateError({c.kind, c.message, false});
    // Each row expects exactly one message, and the assertion stops the test before front() can
    // run on an empty list.
    ASSERT_EQ(report.messages.size(), 1u);
    const auto& got = report.messages.front();
    EXPECT_EQ(got.title, c.expected.title);
    EXPECT_EQ(got.icon, c.expected.icon);
    if (c.structure) {
        // rfind from position 0 can only match at the start, so this is a prefix test.
        ASSERT_EQ(got.text.rfind(c.expected.text, 0), 0u) << got.text;
        // Whatever follows the expected prefix is the update advice.
        const auto advice = got.text.substr(c.expected.text.size());
        EXPECT_EQ(advice.rfind(kAdviceOpening, 0), 0u) << advice;
        EXPECT_NE(advice.find("Atualizador Automático"), std::string::npos) << advice;
        EXPECT_NE(advice.find("Downloads"), std::string::npos) << advice;
        // The advice holds no line break, which lets the next test split it off at the last
        // "\r\r".
        EXPECT_EQ(advice.find_first_of("\r\n"), std::string::npos) << advice;
    } else {
        EXPECT_EQ(got.text, c.expected.text);
    }
    // Rows that give no action expect ErrorAction::none().
    EXPECT_EQ(report.action, c.action);
}

// The row's name becomes the test name, so names must stay unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(AllCases, TranslateError, testing::ValuesIn(cases()),
                         [](const auto& p) { return std::string(p.param.name); });

// Each of the four structure messages must end with its own advice, so the set must hold four
// distinct entries.
TEST(TranslateError, UpdateAdviceDiffersBetweenTheFourStructureMessages) {
    const std::vector<ErrorDescription> errors = {
        {ErrorKind::Database, "Table1: Field 'NOME' not found", false},
        {ErrorKind::Database, "Table1: Field 'NOME' is not of the expected type", false},
        {ErrorKind::Other, kTableUnknown, false},
        {ErrorKind::Other, kColumnUnknown, false},
    };
    std::set<std::string> advices;
    for (const auto& e : errors) {
        const auto text = translateError(e).messages.at(0).text;
        // The advice is the text after the last "\r\r", because kHowTo and the type-change text
        // both end with "\r\r".
        advices.insert(text.substr(text.rfind("\r\r") + 2));
    }
    EXPECT_EQ(advices.size(), 4u);
}

TEST(TranslateError, MemoryAccessIsShownOnlyUnderADebugger) {
    const std::string message = "Access violation at address 0000";
    const auto hidden = translateError({ErrorKind::MemoryAccess, message, false});
    // Without a debugger, a memory-access error yields no message and no action.
    EXPECT_TRUE(hidden.messages.empty());
    EXPECT_EQ(hidden.action, ErrorAction::none());

    // Under a debugger, the message is the fixed explanation followed by the raw text.
    const auto shown = translateError({ErrorKind::MemoryAccess, message, true});
    ASSERT_EQ(shown.messages.size(), 1u);
    EXPECT_EQ(shown.messages[0],
              attention("Erro de violação de compartilhamento de Memória.\rErro interno da "
                        "aplicação.Anote o módulo que você está operando\r e contate seu "
                        "representante...\r\r" +
                        message));
}

TEST(TranslateError, LineBreaksAreCarriageReturns) {
    const auto text = translateError({ErrorKind::Database,
                                      "Master has detail records. "
                                      "Cannot delete or modify.",
                                      false})
                          .messages.at(0)
                          .text;
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // The three breaks are the single and the double carriage return of the master-detail message.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 3);
}

TEST(TranslateError, NeverThrowsOnOddMessages) {
    // Truncated patterns, upper-case variants, an embedded NUL and bytes that are not valid UTF-8
    // must not throw for any kind. The explicit length keeps the NUL inside its string.
    const std::vector<std::string> odd = {
        "Field",
        "Field '",
        "FieldNOT FOUND",
        "x: Field \"NOME not found",
        "must have a value",
        " must have a value",
        "Field:Field value required",
        "Table does not existFile:",
        "is not a valid value for field",
        "1 is not a valid value for field 'A'. The allowed range is ",
        "Table unknown",
        "TABLE UNKNOWN\n-",
        "Column unknown\n\n\n",
        "COLUMN UNKNOWN\xC3",
        std::string("Field '\0' not found", 19),
        "\xFF\xFE Field '\xC3' not found",
    };
    for (const auto& message : odd) {
        for (auto kind : {ErrorKind::Database, ErrorKind::Conversion, ErrorKind::MemoryAccess,
                          ErrorKind::Other}) {
            // Declared outside EXPECT_NO_THROW so the result can still be checked after the call.
            ErrorReport report;
            // The flag is true so that MemoryAccess also yields its one message, like the other
            // kinds.
            EXPECT_NO_THROW(report = translateError({kind, message, true})) << message;
            EXPECT_EQ(report.messages.size(), 1u) << message;
        }
    }
}

} // namespace
} // namespace tcerj
