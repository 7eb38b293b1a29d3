// Splits an isql-style script into statements: honours SET TERM, skips comments and quoted
// text when looking for terminators, and runs the statements on a connection. The project's
// schema scripts are written this way so isql-fb can run them too.
#pragma once

#include "app/db_connection.h"

#include <string>
#include <string_view>
#include <vector>

namespace tcerj::demo {

// The statements in order, without their terminators. SET TERM, SET SQL DIALECT and
// COMMIT are kept out: the runner commits after every statement.
std::vector<std::string> splitSqlScript(std::string_view script);

// Runs each statement in its own committed transaction. A failure names the script.
void runSqlScript(db::Connection& connection, std::string_view script, const std::string& name);

} // namespace tcerj::demo
