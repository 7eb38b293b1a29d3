// A private Firebird 3 SuperServer on loopback for the tests that need server mode: several
// workstations on one database, the connection string "localhost/<port>:<path>", the wire
// protocol and its authentication.
//
// The server binary is the one of the distribution's firebird3.0-server package, unpacked
// (never installed) into <build>/fbserver/pkg by scripts/setup; found elsewhere in this order:
// TCERJ_FIREBIRD_SERVER (a path to the binary), the unpacked package, /usr/sbin/firebird. When
// none is there, one download of the package is tried (once per build folder).
//
// Each test process that asks gets its own server: a private root under <build>/fbserver/run/
// (firebird.conf, security database with SYSDBA and the program's own user, lock folder), the
// first free port from 30500 up, FIREBIRD and FIREBIRD_LOCK set for the server process only.
// The server stops (terminated and waited for) when the test program ends, and dies with it if
// the program is killed. Without a server the tests skip, saying why.
//
// Usage in a test:
//     TCERJ_SKIP_WITHOUT_FIREBIRD_SERVER();
//     const auto& server = tcerj::test::FirebirdTestServer::instance();
//     db::Connection c = db::Connection::open(server.params(file));
#pragma once

#include "db/connection.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/types.h>

namespace tcerj::test {

class FirebirdTestServer {
public:
    // The server of this process, started on the first call (call it from the test's own
    // thread, not from a worker thread: the server is bound to the thread that starts it).
    static FirebirdTestServer& instance();

    bool available() const { return pid_ > 0; }
    // Why there is no server: "servidor Firebird indisponível: <cause>".
    const std::string& skipReason() const { return skipReason_; }

    int port() const { return port_; }
    // The value of ZEPH.INI's Servidor: "localhost/<port>".
    std::string serverName() const;
    // What goes before a database path in a connection string: "localhost/<port>:".
    std::string connectionPrefix() const;
    // The parameters the program uses for a database file on this server: its own user
    // (the suite's default account) and password.
    db::ConnectionParams params(const std::filesystem::path& database) const;
    // The same as SYSDBA (creating databases through the server, administration).
    db::ConnectionParams adminParams(const std::filesystem::path& database) const;

    // Terminates the server and waits for it; removes its private root. Idempotent.
    void stop();
    // Kills the server at once (SIGKILL, as a crash or a pulled plug) and waits for it: its
    // clients find their connections dead. Until restart() this process has no server.
    void killAbruptly();
    // A new server (a new root and port; installations made before point at the old one).
    void restart();

    FirebirdTestServer(const FirebirdTestServer&) = delete;
    FirebirdTestServer& operator=(const FirebirdTestServer&) = delete;
    ~FirebirdTestServer();

private:
    FirebirdTestServer();
    void start();

    pid_t pid_ = -1;
    int port_ = 0;
    std::filesystem::path runFolder_;
    std::string skipReason_;
};

// Registered by a test program that uses the server, so that it stops at the end of the run
// and not only at exit: ::testing::AddGlobalTestEnvironment(new FirebirdServerEnvironment).
// Starting stays lazy (a filtered run that needs no server starts none).
class FirebirdServerEnvironment : public ::testing::Environment {
public:
    void TearDown() override;
};

} // namespace tcerj::test

// Skips the current test when no server can be had.
#define TCERJ_SKIP_WITHOUT_FIREBIRD_SERVER()                                                       \
    do {                                                                                           \
        const auto& tcerjServer_ = ::tcerj::test::FirebirdTestServer::instance();                  \
        if (!tcerjServer_.available())                                                             \
            GTEST_SKIP() << tcerjServer_.skipReason();                                             \
    } while (false)
