/*
 * Runs SQL scripts in two passes. splitScript cuts the whole text into statements at the current
 * terminator, skipping quoted texts and comments and recording the line where each statement
 * starts. SET TERM changes that terminator and yields no statement. Only once the whole script has
 * split does runScript classify each statement by its first words and execute it in a transaction
 * begun on demand, rethrowing database errors as DbScriptError with the statement and its line.
 */
#include "db/script.h"

#include "common/ascii.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/result_set.h"
#include "db/transaction.h"

#include <optional>

namespace tcerj::db {
namespace {

// Blanks between statements; also what is trimmed from the end of each statement.
constexpr std::string_view kSpaces = " \t\r\n\f";

bool isSpace(char c) {
    return kSpaces.find(c) != std::string_view::npos;
}

bool isWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$';
}

// The closing delimiter of a q'<x>...<x>' text.
char closingQuote(char open) {
    // Bracket pairs close with their partner, and any other character closes with itself, so
    // q'!...!' ends at !'.
    switch (open) {
    case '(':
        return ')';
    case '[':
        return ']';
    case '{':
        return '}';
    case '<':
        return '>';
    default:
        return open;
    }
}

[[noreturn]] void scriptFailure(const std::string& message, int line, std::string statement = {}) {
    throw DbScriptError(layerError(message), line, std::move(statement));
}

// Skips blanks and comments from pos; answers the position of the next significant char.
std::size_t skipInsignificant(std::string_view s, std::size_t pos) {
    while (pos < s.size()) {
        if (isSpace(s[pos])) {
            ++pos;
        } else if (s.substr(pos, 2) == "--") {
            const auto eol = s.find('\n', pos);
            pos = eol == std::string_view::npos ? s.size() : eol + 1;
        } else if (s.substr(pos, 2) == "/*") {
            const auto end = s.find("*/", pos + 2);
            pos = end == std::string_view::npos ? s.size() : end + 2;
        } else {
            break;
        }
    }
    return pos;
}

// The first words of a statement in upper case (comments skipped).
std::vector<std::string> leadingWords(std::string_view sql, std::size_t count) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    // Stops early at the first non-word character, so "SET TERM" yields both words but "SET(" only
    // one.
    while (words.size() < count) {
        pos = skipInsignificant(sql, pos);
        if (pos >= sql.size() || !isWordChar(sql[pos]))
            break;
        std::string word;
        while (pos < sql.size() && isWordChar(sql[pos]))
            word.push_back(toUpperAscii(sql[pos++]));
        words.push_back(word);
    }
    return words;
}

// SET TERM's argument: the first run of non-blank characters after TERM.
std::string newTerminator(std::string_view sql) {
    // Skips the words SET and TERM, with any comments between them, then takes the next run of
    // non-blank characters: "SET TERM ^" gives "^".
    std::size_t pos = skipInsignificant(sql, 0);
    for (int word = 0; word < 2; ++word) {
        while (pos < sql.size() && isWordChar(sql[pos]))
            ++pos;
        pos = skipInsignificant(sql, pos);
    }
    std::string term;
    while (pos < sql.size() && !isSpace(sql[pos]))
        term.push_back(sql[pos++]);
    return term;
}

} // namespace

std::vector<ScriptStatement> splitScript(std::string_view s) {
    std::vector<ScriptStatement> out;
    std::string terminator = ";";
    int line = 1;
    std::optional<std::size_t> start; // first significant char of the current statement
    int startLine = 0;

    // Counts the newlines in a consumed range, which keeps each statement's start line right.
    auto advance = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < s.size(); ++k)
            if (s[k] == '\n')
                ++line;
    };

    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        // Stops at the newline rather than past it, so the newline is still counted below.
        if (s.substr(i, 2) == "--") {
            const auto eol = s.find('\n', i);
            const std::size_t next = eol == std::string_view::npos ? s.size() : eol;
            i = next;
            continue;
        }
        if (s.substr(i, 2) == "/*") {
            const auto end = s.find("*/", i + 2);
            if (end == std::string_view::npos)
                scriptFailure("Comentário /* sem fim no script.", line);
            advance(i, end + 2);
            i = end + 2;
            continue;
        }
        // Blanks before a statement are skipped; once a statement has begun, blanks and comments
        // stay in its text.
        if (!start && isSpace(c)) {
            advance(i, i + 1);
            ++i;
            continue;
        }
        if (!start) {
            start = i;
            startLine = line;
        }
        // Quoted texts are consumed whole from their opening quote, so a terminator inside them
        // never reaches this check. An empty statement, as in ";;", is dropped.
        if (s.substr(i, terminator.size()) == terminator) {
            const std::size_t ended = terminator.size();
            const std::string sql =
                std::string(trimmedRight(s.substr(*start, i - *start), kSpaces));
            const auto words = leadingWords(sql, 2);
            // SET TERM is consumed here and never executed: for "SET TERM ^ ;" the text before the
            // semicolon is "SET TERM ^", so later statements end at ^ until "SET TERM ; ^"
            // restores the semicolon.
            if (words.size() == 2 && words[0] == "SET" && words[1] == "TERM") {
                terminator = newTerminator(sql);
                if (terminator.empty())
                    scriptFailure("SET TERM sem o novo terminador.", startLine, sql);
            } else if (!sql.empty()) {
                out.push_back({sql, startLine});
            }
            advance(i, i + ended);
            i += ended;
            start.reset();
            continue;
        }
        if (c == '\'' || c == '"') {
            std::size_t k = i + 1;
            for (;;) {
                k = s.find(c, k);
                if (k == std::string_view::npos)
                    scriptFailure("Texto entre aspas sem fim no script.", startLine);
                // A doubled quote, as in 'it''s', belongs to the text; double-quoted identifiers
                // follow the same rule.
                if (k + 1 < s.size() && s[k + 1] == c) {
                    k += 2; // doubled quote inside the text
                    continue;
                }
                break;
            }
            advance(i, k + 1);
            i = k + 1;
            continue;
        }
        // A q-quote must not follow a word character, so a word ending in q before a quote is not
        // taken as one. The text ends at the closing delimiter followed by a quote.
        if ((c == 'q' || c == 'Q') && i + 2 < s.size() && s[i + 1] == '\'' &&
            (i == 0 || !isWordChar(s[i - 1]))) {
            const std::string close{closingQuote(s[i + 2]), '\''};
            const auto end = s.find(close, i + 3);
            if (end == std::string_view::npos)
                scriptFailure("Texto entre aspas sem fim no script.", startLine);
            advance(i, end + 2);
            i = end + 2;
            continue;
        }
        advance(i, i + 1);
        ++i;
    }
    // Text left over without a terminator is an error, reported from the statement's first
    // significant character.
    if (start)
        scriptFailure("Instrução sem o terminador \"" + terminator + "\" no fim do script.",
                      startLine, std::string(trimmedRight(s.substr(*start), kSpaces)));
    return out;
}

namespace {

enum class Kind { Ddl, Dml, Query, Commit, Rollback, Ignored, Quit, Unsupported };

bool isOneOf(const std::string& word, std::initializer_list<const char*> list) {
    for (const char* w : list)
        if (word == w)
            return true;
    return false;
}

// Decides by the first two upper-case words. SET GENERATOR and SET STATISTICS run as DDL, SET SQL
// and SET TRANSACTION go to runScript as unsupported, and other SET commands are skipped. Any
// first word not listed, or none at all, runs as DML.
Kind classify(const std::string& sql) {
    const auto w = leadingWords(sql, 2);
    const std::string first = w.empty() ? "" : w[0];
    const std::string second = w.size() > 1 ? w[1] : "";
    if (first == "SET") {
        if (isOneOf(second, {"GENERATOR", "STATISTICS"}))
            return Kind::Ddl;
        if (second == "SQL" || second == "TRANSACTION")
            return Kind::Unsupported; // checked by the caller (dialect) or refused
        return Kind::Ignored;
    }
    if (first == "CREATE" && second == "DATABASE")
        return Kind::Unsupported;
    if (isOneOf(first,
                {"CREATE", "ALTER", "RECREATE", "DROP", "DECLARE", "GRANT", "REVOKE", "COMMENT"}))
        return Kind::Ddl;
    if (first == "COMMIT")
        return Kind::Commit;
    if (first == "ROLLBACK")
        return Kind::Rollback;
    if (first == "SELECT" || first == "WITH")
        return Kind::Query;
    if (isOneOf(first, {"QUIT", "EXIT"}))
        return Kind::Quit;
    if (isOneOf(first, {"CONNECT", "INPUT", "OUTPUT", "SHOW", "SHELL", "EDIT", "HELP"}))
        return Kind::Unsupported;
    return Kind::Dml;
}

// The first word is not checked here. Only SET SQL DIALECT 3 is skipped; any other dialect fails
// as unsupported.
bool isDialectThree(const std::string& sql) {
    const auto w = leadingWords(sql, 4);
    return w.size() == 4 && w[1] == "SQL" && w[2] == "DIALECT" && w[3] == "3";
}

} // namespace

void runScript(Connection& connection, std::string_view script) {
    const auto statements = splitScript(script);
    // The open transaction: begun by the first statement that needs one, and reset after each
    // commit or rollback.
    std::optional<Transaction> work;
    for (const auto& st : statements) {
        try {
            const Kind kind = classify(st.sql);
            // QUIT or EXIT skips the rest of the script, but pending work is still committed
            // below.
            if (kind == Kind::Quit)
                break;
            if (kind == Kind::Ignored || (kind == Kind::Unsupported && isDialectThree(st.sql)))
                continue;
            if (kind == Kind::Unsupported)
                scriptFailure("Comando de script não suportado aqui.", st.line, st.sql);
            // COMMIT or ROLLBACK with nothing pending does nothing.
            if (kind == Kind::Commit || kind == Kind::Rollback) {
                if (work)
                    kind == Kind::Commit ? work->commit() : work->rollback();
                work.reset();
                continue;
            }
            if (!work)
                work.emplace(connection.begin());
            // A query runs only for its effect; its rows are closed unread.
            if (kind == Kind::Query) {
                auto rows = work->query(st.sql);
                rows.close();
            } else {
                work->execute(st.sql);
            }
            // Each DDL statement is committed at once, so the statements after it run in a new
            // transaction.
            if (kind == Kind::Ddl) {
                work->commit();
                work.reset();
            }
        } catch (const DbScriptError&) {
            throw;
        } catch (const DbError& e) {
            throw DbScriptError(e, st.line, st.sql);
        }
    }
    // Statements after the last COMMIT are committed when the script ends.
    if (work)
        work->commit();
}

} // namespace tcerj::db
