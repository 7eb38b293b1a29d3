/*
 * Splits a script into statements by scanning it character by character, then runs them in order
 * on a connection. Comments are dropped, quoted runs are copied whole so a terminator inside them
 * is missed, and each terminator closes the text gathered so far. SET TERM, SET SQL DIALECT and
 * COMMIT are consumed here and not returned.
 */
#include "db/sql_script.h"

#include "app/db_error.h"
#include "common/error.h"

#include <cctype>

namespace tcerj::demo {

namespace {

std::string trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}

std::string upper(std::string s) {
    for (auto& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Collapses runs of blanks so "SET   TERM" is recognised.
std::string words(const std::string& s) {
    std::string out;
    bool blank = false;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = true;
            continue;
        }
        // A blank is written only before a later word, so "  SET   TERM ^ " becomes "SET TERM ^".
        if (blank && !out.empty())
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

} // namespace

std::vector<std::string> splitSqlScript(std::string_view script) {
    std::vector<std::string> out;
    std::string terminator = ";";
    std::string current;
    for (std::size_t i = 0; i < script.size();) {
        const char c = script[i];
        // The newline after a -- comment is kept as statement text.
        if (c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
            while (i < script.size() && script[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < script.size() && script[i + 1] == '*') {
            const auto end = script.find("*/", i + 2);
            i = end == std::string_view::npos ? script.size() : end + 2;
            continue;
        }
        // A doubled quote as in 'it''s' opens a second run at once, so both halves are copied. A
        // quote with no closing quote takes the rest of the script.
        if (c == '\'' || c == '"') {
            const auto end = script.find(c, i + 1);
            const std::size_t stop = end == std::string_view::npos ? script.size() : end + 1;
            current.append(script.substr(i, stop - i));
            i = stop;
            continue;
        }
        if (script.compare(i, terminator.size(), terminator) == 0) {
            i += terminator.size();
            const std::string stmt = trim(current);
            current.clear();
            if (stmt.empty())
                continue;
            const std::string key = upper(words(stmt));
            // With ";" active, "SET TERM ^ ;" ends as "SET TERM ^", and its last word "^" becomes
            // the terminator. A later "SET TERM ; ^" gives ";" back.
            if (key.rfind("SET TERM ", 0) == 0) {
                const std::string w = words(stmt); // the new terminator is its last word
                terminator = w.substr(w.rfind(' ') + 1);
                continue;
            }
            if (key == "COMMIT" || key == "COMMIT WORK" || key.rfind("SET SQL DIALECT", 0) == 0)
                continue;
            out.push_back(stmt);
            continue;
        }
        current += c;
        ++i;
    }
    // Text after the last terminator still forms a statement.
    const std::string rest = trim(current);
    if (!rest.empty())
        out.push_back(rest);
    return out;
}

void runSqlScript(db::Connection& connection, std::string_view script, const std::string& name) {
    for (const auto& stmt : splitSqlScript(script)) {
        try {
            connection.execute(stmt);
        } catch (const std::exception& e) {
            // Only the first 200 characters of the statement go into the message.
            throw UserError("Falha ao executar o script " + name + ": " + e.what() + "\n" +
                            stmt.substr(0, 200));
        }
    }
}

} // namespace tcerj::demo
