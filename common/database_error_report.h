// Recognises the suite's constraint, lock and trigger messages when a save fails and
// explains them. The caller shows the messages and leaves the failure in place, so the
// application-wide handler (translateError) reports it again afterwards.
#pragma once

#include "common/error_translation.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj {

// CADCLI's maintenance lock: BLOQBANCO ("S" when locked), BLOQNOME, BLOQMSG.
struct DatabaseLock {
    std::string locked;
    std::string lockedBy;
    std::string lockMessage;
};

// Reads made on a separate short-lived connection to the same database, opened the way
// TestConnect opens it. nullopt or an exception means that connection failed.
class SideQueries {
public:
    virtual ~SideQueries() = default;
    // VALOR of CONFIG_ZEPH for MODULO = module and PARAMETRO = parameter; an empty text
    // when the row is missing.
    virtual std::optional<std::string> configValue(std::string_view module,
                                                   std::string_view parameter) = 0;
    // SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI (empty texts when there is no row).
    virtual std::optional<DatabaseLock> databaseLock() = 0;
};

struct DatabaseErrorReportResult {
    bool shown = false;
    std::vector<UserMessage> messages;
    ErrorAction action; // EndProgram after a deadlock
};

// Every recognised case adds its box, in order. After a deadlock the program ends, so
// nothing is looked at past that box.
DatabaseErrorReportResult databaseErrorReport(std::string_view message, SideQueries& side);

} // namespace tcerj
