// The database engine every process of this program loads for embedded access (a database
// path without a server) runs in the shared mode: several processes of one machine (the
// desktop program and `tcerj`, two desktop windows) open one database file at once, each
// through the engine's lock manager, instead of the first one holding the file alone.
//
// The engine reads its mode from firebird.conf in its root folder (the FIREBIRD variable).
// Before the client library is first used, the program prepares a root of its own: the
// installed package's firebird.conf with ServerMode = SuperClassic, its messages, plugin
// list and character sets (copies: the engine does not take the character sets through a
// link), and points FIREBIRD there. Every process of the program prepares the same root, and
// all of them keep the lock folder the engine uses by default (or FIREBIRD_LOCK when set), so
// they meet in the same lock manager. A FIREBIRD already set is left alone: that root decides.
// Access through a server does not depend on any of this.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tcerj::db {

struct EmbeddedEngineSetup {
    // The root FIREBIRD points to; empty when nothing was prepared.
    std::filesystem::path root;
    // Why the engine keeps its default (exclusive) mode; empty when shared.
    std::string note;
};

// Done once per process, before the first connection; later calls answer the first result.
const EmbeddedEngineSetup& prepareEmbeddedEngine();

// The pieces, for tests: the package's root (firebird.msg and the character sets found there),
// and the firebird.conf text made from the package's one.
std::optional<std::filesystem::path> installedEngineRoot();
std::string sharedModeConfiguration(const std::string& packageConfiguration);

} // namespace tcerj::db
