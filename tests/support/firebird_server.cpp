/*
 * Runs one private Firebird 3 server per test process for the tests that need a real server.
 * instance() builds it on first use, and its constructor calls start(). start() finds a server
 * binary, builds a private root with message, character-set and configuration files, and creates
 * the security database and users by running isql-fb with the embedded engine. It then picks a
 * free loopback port under a machine-wide lock and launches the server, repeating until the server
 * is seen listening on that port. Any failure is kept in skipReason_ instead of being thrown.
 * stop() ends the process and deletes the root; the environment's TearDown calls it through
 * startedServer.
 */
#include "tests/support/firebird_server.h"

#include "app/zeph_ini.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <sstream>
#include <stdexcept>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The process environment that childEnvironment copies for the children.
extern char** environ;

namespace tcerj::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Ports from 30500 up to 30699 are tried, across at most three launches of the server.
constexpr int kFirstPort = 30500;
constexpr int kPortsToTry = 200;
constexpr int kStartAttempts = 3;
constexpr auto kReadyTimeout = 15s;
// Private to this throw-away server, which listens on loopback only.
constexpr const char* kSysdbaPassword = "masterkey";
// The package fetched by apt-get download and named in the error messages.
constexpr const char* kPackage = "firebird3.0-server";

// Where the build keeps the unpacked package and the servers' private roots.
fs::path workFolder() {
    return TCERJ_FBSERVER_DIR;
}

// Raised for every reason the server cannot be had. The constructor and restart catch
// std::exception, so other errors end up in skipReason_ too.
struct Unavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// --- processes -------------------------------------------------------------------------------

// The environment of this process without the variables that steer a Firebird client or
// server, plus the given ones.
std::vector<std::string> childEnvironment(const std::vector<std::string>& extra) {
    // Any variable starting with FIREBIRD or ISC_ is dropped. The extras are appended afterwards,
    // so they are the only Firebird settings the child sees.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view var(*e);
        if (var.starts_with("FIREBIRD") || var.starts_with("ISC_"))
            continue;
        env.emplace_back(var);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The pointers point into texts, so texts must outlive the result and stay unchanged. The null at
// the end is the terminator that execve expects.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> p;
    for (auto& t : texts)
        p.push_back(t.data());
    p.push_back(nullptr);
    return p;
}

// The output file is opened for appending with mode 0600 and receives both stdout and stderr.
// ownSessionBoundToParent gives the child its own session and kills it if this process dies.
struct SpawnOptions {
    fs::path input = "/dev/null";
    fs::path output; // stdout and stderr, appended
    fs::path workingFolder;
    bool ownSessionBoundToParent = false;
};

// fork + execve; the child does only async-signal-safe work before exec.
pid_t spawn(std::vector<std::string> argv, std::vector<std::string> env, const SpawnOptions& o) {
    auto args = pointers(argv);
    auto envp = pointers(env);
    const std::string input = o.input.string();
    const std::string output = o.output.string();
    const std::string cwd = o.workingFolder.string();
    // Taken before fork so the child can tell whether the parent died before PR_SET_PDEATHSIG took
    // effect.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        throw Unavailable(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        if (o.ownSessionBoundToParent) {
            setsid(); // a terminal's Ctrl+C goes to the test, which then stops the server
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(127);
        }
        const int in = open(input.c_str(), O_RDONLY | O_CLOEXEC);
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        // Any setup failure in the child exits with 127, which waitExit reports as a nonzero
        // status.
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0)
            _exit(127);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0)
            _exit(127);
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    return pid;
}

// Retries waitpid when a signal interrupts it. The result is the exit code, or -1 when the child
// ended by a signal, for example after SIGKILL.
int waitExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// For a 1000-byte log this returns "..." followed by the last 600 bytes. Trailing line breaks are
// then removed.
std::string tail(const fs::path& file, std::size_t bytes = 600) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.size() > bytes)
        text = "..." + text.substr(text.size() - bytes);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// --- files the server needs ----------------------------------------------------------------

bool isExecutable(const fs::path& file) {
    return !file.empty() && access(file.c_str(), X_OK) == 0;
}

// Runs `apt-get download` of the package into pkg/ and unpacks it there; a failure is
// remembered (pkg/download-failed) so that the other test processes do not try again.
void downloadPackage(const fs::path& pkg) {
    // Another process that finds this marker fails at once with the earlier log, instead of
    // downloading again.
    const fs::path failed = pkg / "download-failed";
    if (fs::exists(failed))
        throw Unavailable("o pacote " + std::string(kPackage) +
                          " não foi baixado antes (rode scripts/setup): " + tail(failed, 300));
    fs::create_directories(pkg);
    const fs::path log = pkg / "download.log";
    // set -e stops at the first failing step. Old .deb files are removed so the glob matches only
    // the new download.
    const std::string script = std::string("set -e; rm -f ./*.deb; apt-get download -q ") +
                               kPackage + "; dpkg-deb -x ./" + kPackage + "_*.deb .";
    const pid_t pid =
        spawn({"/bin/sh", "-c", script}, childEnvironment({}), {"/dev/null", log, pkg, false});
    // An exit code of 0 is not enough: the unpacked binary must also be executable.
    if (waitExit(pid) != 0 || !isExecutable(pkg / "usr/sbin/firebird")) {
        fs::copy_file(log, failed, fs::copy_options::overwrite_existing);
        throw Unavailable("não foi possível baixar o pacote " + std::string(kPackage) + ": " +
                          tail(log, 300));
    }
}

fs::path serverBinary() {
    // The order is the TCERJ_FIREBIRD_SERVER variable, then an already unpacked package, then the
    // system binary, and only then a download.
    if (const char* chosen = std::getenv("TCERJ_FIREBIRD_SERVER"); chosen && *chosen) {
        if (!isExecutable(chosen))
            throw Unavailable(std::string("TCERJ_FIREBIRD_SERVER não é um executável: ") + chosen);
        return chosen;
    }
    const fs::path pkg = workFolder() / "pkg";
    const fs::path unpacked = pkg / "usr/sbin/firebird";
    if (isExecutable(unpacked))
        return unpacked;
    if (isExecutable("/usr/sbin/firebird"))
        return "/usr/sbin/firebird";
    downloadPackage(pkg);
    return unpacked;
}

// The client library's installed files the server reads: messages and character sets.
fs::path firebirdLibFolder() {
    // Scans every /usr/lib subfolder and returns the first one that holds both files. Errors are
    // held in ec, so a missing folder only leads to the throw below.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/usr/lib", ec)) {
        const fs::path candidate = entry.path() / "firebird/3.0";
        if (fs::exists(candidate / "firebird.msg", ec) &&
            fs::exists(candidate / "intl/libfbintl.so", ec))
            return candidate;
    }
    throw Unavailable("arquivos do Firebird 3 (firebird.msg, intl) não encontrados em "
                      "/usr/lib/*/firebird/3.0 (pacote firebird3.0-server-core)");
}

fs::path isqlBinary() {
    for (const char* candidate : {"/usr/bin/isql-fb", "/usr/local/bin/isql-fb"})
        if (isExecutable(candidate))
            return candidate;
    throw Unavailable("isql-fb não encontrado (pacote firebird3.0-utils)");
}

// The inner scope closes the stream before the permissions change. When secret is set, only the
// owner can read or write the file.
void writeFile(const fs::path& file, const std::string& text, bool secret = false) {
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out)
            throw Unavailable("não foi possível gravar " + file.string());
    }
    if (secret)
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
}

void copyInto(const fs::path& file, const fs::path& folder) {
    fs::copy_file(file, folder / file.filename(), fs::copy_options::overwrite_existing);
}

// Doubles each single quote for a SQL literal: a'b becomes 'a''b'.
std::string sqlText(std::string_view text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

// --- ports ---------------------------------------------------------------------------------

bool portFree(int port) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(0x7f000001U); // 127.0.0.1
    const bool ok = bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    close(s);
    return ok;
}

// Whether the process listens on the loopback port: a LISTEN socket of the port in
// /proc/net/tcp whose inode is one of the process's descriptors. (A mere connect could reach
// another program's server on a port taken meanwhile.)
bool listensOn(pid_t pid, int port) {
    // Lines of /proc/net/tcp give the local address in hex. Port 30500 gives the suffix ":7724",
    // and state 0A means listening.
    std::ifstream tcp("/proc/net/tcp");
    std::string line;
    std::getline(tcp, line); // titles
    char wanted[16];
    std::snprintf(wanted, sizeof wanted, ":%04X", port);
    std::vector<std::string> inodes;
    while (std::getline(tcp, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
            timeout >> inode;
        if (state == "0A" && local.ends_with(wanted))
            inodes.push_back("socket:[" + inode + "]");
    }
    if (inodes.empty())
        return false;
    std::error_code ec;
    // Each socket descriptor in /proc/<pid>/fd links to "socket:[inode]", which is compared with
    // the inodes collected above.
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const auto target = fs::read_symlink(fd.path(), ec);
        if (ec)
            continue;
        for (const auto& inode : inodes)
            if (target.string() == inode)
                return true;
    }
    return false;
}

// Held while a port is chosen and the server comes up, across every test process of every
// build on this machine, so two of them never pick the same port.
class PortLock {
public:
    // Blocks until it holds an exclusive flock on a shared file in the temp folder. If open fails,
    // fd_ stays -1 and nothing is locked.
    PortLock() {
        fd_ = open((fs::temp_directory_path() / "tcerj-firebird-ports.lock").c_str(),
                   O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~PortLock() {
        if (fd_ >= 0)
            close(fd_); // releases the lock
    }
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;

private:
    int fd_ = -1;
};

// The package is unpacked once per build folder; test processes starting at once wait here.
class FolderLock {
public:
    // Creates the parent folder first so that open can create the lock file.
    explicit FolderLock(const fs::path& file) {
        fs::create_directories(file.parent_path());
        fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0)
            while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock() {
        if (fd_ >= 0)
            close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

// The test process a private root belongs to.
constexpr const char* kOwnerFile = "dono.pid";

// Roots left by test processes that were killed (their server died with them): those whose
// owner is gone, or that never got an owner and are old.
void removeAbandonedRoots(const fs::path& runFolder) {
    // kill with signal 0 only probes for the process. ESRCH means the owner no longer exists,
    // while EPERM means it is alive under another user, so that root is kept. A root with no
    // readable owner is removed only when older than ten minutes.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(runFolder, ec)) {
        if (!entry.is_directory(ec) || !entry.path().filename().string().starts_with("servidor-"))
            continue;
        std::ifstream owner(entry.path() / kOwnerFile);
        long pid = 0;
        bool abandoned = false;
        if (owner >> pid)
            abandoned = pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        else
            abandoned = fs::last_write_time(entry.path(), ec) <
                        fs::file_time_type::clock::now() - std::chrono::minutes(10);
        if (abandoned)
            fs::remove_all(entry.path(), ec);
    }
}

// Set only after a successful start and cleared by stop. TearDown uses it to find the server to
// stop.
FirebirdTestServer* startedServer = nullptr;

} // namespace

// --- the server ----------------------------------------------------------------------------

FirebirdTestServer& FirebirdTestServer::instance() {
    // Built on the first call and destroyed at program exit, when the destructor calls stop.
    static FirebirdTestServer server;
    return server;
}

// Never lets an exception escape. stop() removes any half-built root, and callers read skipReason_
// to decide whether to skip.
FirebirdTestServer::FirebirdTestServer() {
    try {
        start();
        startedServer = this;
    } catch (const std::exception& e) {
        skipReason_ = std::string("servidor Firebird indisponível: ") + e.what();
        stop();
    }
}

FirebirdTestServer::~FirebirdTestServer() {
    stop();
}

void FirebirdTestServer::start() {
    fs::path binary;
    {
        // The lock is held only while the binary is found or downloaded, so processes started
        // together download the package once.
        FolderLock lock(workFolder() / "pkg.lock");
        binary = serverBinary();
    }
    const fs::path lib = firebirdLibFolder();
    const fs::path isql = isqlBinary();

    fs::create_directories(workFolder() / "run");
    removeAbandonedRoots(workFolder() / "run");
    // mkdtemp replaces the XXXXXX in place, which is why a writable copy of the path is passed.
    std::string pattern = (workFolder() / "run" / "servidor-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw Unavailable("não foi possível criar a pasta " + pattern);
    runFolder_ = pattern;
    // Written first so other processes' removeAbandonedRoots can tell whether this root's owner is
    // still alive.
    writeFile(runFolder_ / kOwnerFile, std::to_string(getpid()));
    const fs::path root = runFolder_ / "root";
    const fs::path lock = runFolder_ / "lock";
    fs::create_directories(root / "intl");
    fs::create_directories(lock);

    // Real copies: the character sets must sit under the server's own root.
    copyInto(lib / "firebird.msg", root);
    // Prefers the system configuration under /etc and falls back to the copy in the library
    // folder.
    copyInto(fs::exists("/etc/firebird/3.0/plugins.conf")
                 ? fs::path("/etc/firebird/3.0/plugins.conf")
                 : lib / "plugins.conf",
             root);
    copyInto(lib / "intl/libfbintl.so", root / "intl");
    copyInto(fs::exists("/etc/firebird/3.0/fbintl.conf") ? fs::path("/etc/firebird/3.0/fbintl.conf")
                                                         : lib / "intl/fbintl.conf",
             root / "intl");
    const fs::path security = root / "security3.fdb";
    writeFile(root / "databases.conf",
              "security.db = " + security.string() + "\n{\n\tRemoteAccess = false\n}\n");

    // The users are made with this configuration too: the user manager writes to the
    // security database it names.
    const auto writeConfiguration = [&](int port) {
        // Rewritten for each port tried. The first write happens before any port is chosen so that
        // the embedded isql runs already find the security database.
        writeFile(root / "firebird.conf",
                  "RemoteServicePort = " + std::to_string(port) +
                      "\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = " + security.string() +
                      "\nAuthServer = Srp\nUserManager = Srp\nWireCrypt = Enabled\n"
                      "ServerMode = Super\nUdfAccess = None\n");
    };
    writeConfiguration(kFirstPort);

    // FIREBIRD makes the private root the engine's home, and FIREBIRD_LOCK gives it a lock folder
    // of its own.
    const std::vector<std::string> serverEnv =
        childEnvironment({"FIREBIRD=" + root.string(), "FIREBIRD_LOCK=" + lock.string()});
    const fs::path log = runFolder_ / "server.log";

    // The security database and the users, with the embedded engine (no server yet).
    const fs::path script = runFolder_ / "users.sql";
    writeFile(script,
              "CREATE DATABASE " + sqlText(security.string()) + " USER 'SYSDBA';\nCOMMIT;\n");
    if (waitExit(spawn({isql.string(), "-q", "-user", "SYSDBA", "-i", script.string()}, serverEnv,
                       {"/dev/null", log, runFolder_, false})) != 0)
        throw Unavailable("isql-fb não criou a base de segurança: " + tail(log));
    // Written as secret because it holds the passwords. It is deleted right after isql runs,
    // before any failure is reported.
    writeFile(script,
              "CREATE USER SYSDBA PASSWORD " + sqlText(kSysdbaPassword) +
                  " USING PLUGIN Srp;\nCREATE USER " + kDefaultDatabaseUser + " PASSWORD " +
                  sqlText(kDefaultDatabasePassword) + " USING PLUGIN Srp;\nCOMMIT;\n",
              true);
    const int created = waitExit(
        spawn({isql.string(), "-q", "-user", "SYSDBA", "-i", script.string(), security.string()},
              serverEnv, {"/dev/null", log, runFolder_, false}));
    fs::remove(script);
    if (created != 0)
        throw Unavailable("isql-fb não criou os usuários: " + tail(log));

    // Kept as the error when no port in the range is free.
    std::string lastFailure = "nenhuma porta livre a partir de " + std::to_string(kFirstPort);
    int port = kFirstPort;
    // Each attempt holds the PortLock until the end of the iteration or the return. Scanning
    // resumes from the port after the last one tried.
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        PortLock portLock;
        while (port < kFirstPort + kPortsToTry && !portFree(port))
            ++port;
        if (port >= kFirstPort + kPortsToTry)
            break;
        writeConfiguration(port);
        pid_ = spawn({binary.string()}, serverEnv, {"/dev/null", log, runFolder_, true});
        const auto deadline = std::chrono::steady_clock::now() + kReadyTimeout;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // Reaps a server that exited during startup; the loop then goes on to the next port.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                lastFailure = "o servidor terminou ao iniciar: " + tail(log);
                break;
            }
            // Polls every 20 ms until the server's own socket is listening or kReadyTimeout runs
            // out.
            if (listensOn(pid_, port)) {
                port_ = port;
                return;
            }
            std::this_thread::sleep_for(20ms);
        }
        // Timed out while still running: the server is killed and reaped before the next port is
        // tried.
        if (pid_ > 0) {
            lastFailure = "o servidor não atendeu na porta " + std::to_string(port) + " em " +
                          std::to_string(kReadyTimeout.count()) + " s: " + tail(log);
            kill(pid_, SIGKILL);
            waitExit(pid_);
            pid_ = -1;
        }
        ++port;
    }
    throw Unavailable(lastFailure);
}

// Sends SIGTERM, waits up to five seconds, then uses SIGKILL. Because pid_ and runFolder_ are
// reset, a second call only checks startedServer.
void FirebirdTestServer::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        int status = 0;
        pid_t done = 0;
        while ((done = waitpid(pid_, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        if (done == 0) {
            kill(pid_, SIGKILL);
            waitExit(pid_);
        }
        pid_ = -1;
    }
    if (!runFolder_.empty()) {
        std::error_code ec;
        fs::remove_all(runFolder_, ec);
        runFolder_.clear();
    }
    if (startedServer == this)
        startedServer = nullptr;
}

// Leaves runFolder_ in place, since stop or TearDown removes it later. Until restart succeeds,
// skipReason_ makes later tests skip.
void FirebirdTestServer::killAbruptly() {
    if (pid_ <= 0)
        return;
    kill(pid_, SIGKILL);
    waitExit(pid_);
    pid_ = -1;
    skipReason_ = "servidor Firebird derrubado por um teste anterior deste processo";
}

// A failed start leaves skipReason_ set and the partial root removed, just as in the constructor.
void FirebirdTestServer::restart() {
    stop();
    try {
        start();
        skipReason_.clear();
        startedServer = this;
    } catch (const std::exception& e) {
        skipReason_ = std::string("servidor Firebird indisponível: ") + e.what();
        stop();
    }
}

// For port 30500 this gives "localhost/30500"; connectionPrefix adds ":" before the database path.
std::string FirebirdTestServer::serverName() const {
    return "localhost/" + std::to_string(port_);
}

std::string FirebirdTestServer::connectionPrefix() const {
    return serverName() + ":";
}

db::ConnectionParams FirebirdTestServer::params(const fs::path& database) const {
    return {connectionPrefix() + database.string(), kDefaultDatabaseUser, kDefaultDatabasePassword,
            ""};
}

// The same address as params, but signed in as SYSDBA.
db::ConnectionParams FirebirdTestServer::adminParams(const fs::path& database) const {
    return {connectionPrefix() + database.string(), "SYSDBA", kSysdbaPassword, ""};
}

void FirebirdServerEnvironment::TearDown() {
    if (startedServer)
        startedServer->stop();
}

} // namespace tcerj::test
