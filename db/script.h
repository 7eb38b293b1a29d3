// Runs scripts of SQL statements written in the isql style: statements end with the current
// terminator (";" at first), `SET TERM x ;` changes it so procedure and trigger bodies can
// hold semicolons, `--` and /* */ comments and quoted texts never end a statement.
//
// As isql with AUTODDL on, each DDL statement is committed as soon as it runs; other
// statements run in one transaction committed by COMMIT or at the end of the script. isql's
// display settings (SET NAMES, SET ECHO, SET LIST...) are accepted and ignored; the text is
// UTF-8 like every text of the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tcerj::db {

class Connection;

struct ScriptStatement {
    std::string sql; // without its terminator; leading comments removed
    int line = 0;    // where it starts, 1-based
};

// The statements in order. SET TERM lines are consumed here and do not appear. Throws
// DbScriptError for an unfinished comment, text or statement at the end.
std::vector<ScriptStatement> splitScript(std::string_view script);

// Throws DbScriptError (with the line) when a statement fails; the running transaction is
// rolled back, DDL already committed stays.
void runScript(Connection& connection, std::string_view script);

} // namespace tcerj::db
