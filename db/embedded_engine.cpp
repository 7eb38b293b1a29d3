/*
 * Builds, once per process, a private Firebird root folder whose firebird.conf turns on the shared
 * mode, and points the FIREBIRD variable at it. prepare finds the installed package, derives the
 * configuration from the package's own file, and names the root after a fingerprint so that each
 * distinct package and configuration gets its own folder. It then tries each folder from
 * rootParents until makeRoot yields a finished root. prepareEmbeddedEngine caches the outcome, so
 * the work and the setenv happen at most once.
 */
#include "db/embedded_engine.h"

#include "common/file_io.h"
#include "common/sha256.h"

#include <cstdlib>
#include <mutex>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tcerj::db {
namespace fs = std::filesystem;

namespace {

// The files of the root besides firebird.conf, from the package's root.
struct RootFile {
    const char* name;
    bool required;
};
// The required flags decide whether a folder counts as a package in installedEngineRoot. makeRoot
// copies whichever of these files exist, so a missing plugins.conf is simply left out.
constexpr RootFile kRootFiles[] = {
    {"firebird.msg", true},
    {"plugins.conf", false},
    {"intl/libfbintl.so", true},
    {"intl/fbintl.conf", true},
};

// Any read failure yields an empty string, so a missing or unreadable firebird.conf never equals a
// configuration, which is always non-empty, and the root is rebuilt.
std::string textOf(const fs::path& file) {
    try {
        return readFileBytes(file);
    } catch (const std::exception&) {
        return {};
    }
}

// What tells one installed engine from another: the configuration and each file's size and
// time. A package update gives a new root; the old one stays harmless.
std::string fingerprint(const fs::path& package, const std::string& configuration) {
    std::string text = configuration;
    for (const auto& file : kRootFiles) {
        std::error_code ec;
        const fs::path path = package / file.name;
        const auto size = fs::file_size(path, ec);
        const auto time = fs::last_write_time(path, ec);
        // When the lookups leave an error set, this line records 0 for both size and time. An
        // absent optional file therefore still gives a computable name instead of a failure.
        text += std::string("\n") + file.name + " " + std::to_string(ec ? 0 : size) + " " +
                std::to_string(ec ? 0 : time.time_since_epoch().count());
    }
    return sha256Hex(text).substr(0, 16);
}

// Where this user's programs keep the root: the user's cache folder, else the temporary one.
std::vector<fs::path> rootParents() {
    // Candidates in order of preference are $XDG_CACHE_HOME/tcerj, then $HOME/.cache/tcerj, then a
    // per-user folder under the temporary directory. Unset or empty variables are skipped, so the
    // temporary entry is always present.
    std::vector<fs::path> parents;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache)
        parents.emplace_back(fs::path(cache) / "tcerj");
    if (const char* home = std::getenv("HOME"); home && *home)
        parents.emplace_back(fs::path(home) / ".cache" / "tcerj");
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    // The user id keeps users who share /tmp out of each other's roots. /tmp is used when the
    // temporary directory cannot be determined.
    parents.emplace_back((ec ? fs::path("/tmp") : temp) / ("tcerj-" + std::to_string(::getuid())));
    return parents;
}

// A finished root in `parent`: built aside, then renamed in place whole, so a process never
// sees half of one (two processes building at once: the first rename wins, both use it).
std::optional<fs::path> makeRoot(const fs::path& parent, const fs::path& package,
                                 const std::string& configuration, const std::string& name) {
    std::error_code ec;
    const fs::path root = parent / name;
    // An existing root whose firebird.conf already matches is reused as is, so later processes
    // skip all the copying.
    if (fs::is_regular_file(root / "firebird.conf", ec) &&
        textOf(root / "firebird.conf") == configuration)
        return root;
    fs::create_directories(parent, ec);
    if (ec)
        return std::nullopt;
    // The scratch name carries the process id, so builders running at once in one parent never
    // write into the same folder.
    const fs::path building = parent / (name + ".montando-" + std::to_string(::getpid()));
    fs::remove_all(building, ec);
    fs::create_directories(building / "intl", ec);
    if (ec)
        return std::nullopt;
    bool complete = true;
    for (const auto& file : kRootFiles) {
        const fs::path from = package / file.name;
        if (!fs::exists(from, ec))
            continue;
        fs::copy_file(from, building / file.name, fs::copy_options::overwrite_existing, ec);
        if (ec)
            complete = false;
    }
    // The plugins (the engine itself) are used where the package keeps them.
    fs::create_directory_symlink(package / "plugins", building / "plugins", ec);
    try {
        writeFileAtomically(building / "firebird.conf", configuration);
    } catch (const std::exception&) {
        complete = false;
    }
    if (complete) {
        fs::rename(building, root, ec);
        // rename fails when the target is a non-empty directory. If that target already has a
        // firebird.conf, it is taken as another process's finished root, and the content check
        // below decides whether it fits.
        if (ec && fs::is_regular_file(root / "firebird.conf"))
            ec.clear(); // another process put the same root in place first
    }
    std::error_code ignored;
    fs::remove_all(building, ignored);
    // Re-reading the file rejects a root that another process placed with a different
    // configuration.
    if (!complete || ec || textOf(root / "firebird.conf") != configuration)
        return std::nullopt;
    return root;
}

EmbeddedEngineSetup prepare() {
    EmbeddedEngineSetup setup;
    // An existing FIREBIRD wins: nothing is prepared, and setup.root stays empty.
    if (const char* own = std::getenv("FIREBIRD"); own && *own) {
        setup.note = "FIREBIRD já indica a configuração do Firebird: " + std::string(own);
        return setup;
    }
    const auto package = installedEngineRoot();
    if (!package) {
        setup.note = "a instalação do Firebird não foi encontrada; a base local fica só para um "
                     "programa por vez";
        return setup;
    }
    const std::string configuration = sharedModeConfiguration(textOf(*package / "firebird.conf"));
    const std::string name = "firebird-3.0-" + fingerprint(*package, configuration);
    for (const auto& parent : rootParents()) {
        if (const auto root = makeRoot(parent, *package, configuration, name)) {
            ::setenv("FIREBIRD", root->c_str(), 1);
            setup.root = *root;
            return setup;
        }
    }
    setup.note = "não foi possível preparar a configuração compartilhada do Firebird; a base "
                 "local fica só para um programa por vez";
    return setup;
}

} // namespace

std::optional<fs::path> installedEngineRoot() {
    std::vector<fs::path> candidates;
    std::error_code ec;
    // Debian and derivatives: /usr/lib/<triplet>/firebird/3.0.
    for (fs::directory_iterator it("/usr/lib", ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec))
            candidates.push_back(it->path() / "firebird" / "3.0");
    candidates.emplace_back("/usr/lib/firebird/3.0");
    candidates.emplace_back("/usr/lib64/firebird/3.0");
    candidates.emplace_back("/opt/firebird");
    for (const auto& candidate : candidates) {
        bool complete = true;
        for (const auto& file : kRootFiles)
            if (file.required && !fs::is_regular_file(candidate / file.name, ec))
                complete = false;
        if (complete && fs::is_directory(candidate / "plugins", ec))
            return candidate;
    }
    return std::nullopt;
}

std::string sharedModeConfiguration(const std::string& packageConfiguration) {
    std::string out;
    std::istringstream in(packageConfiguration);
    std::string line;
    while (std::getline(in, line)) {
        // Lines whose first non-blank text begins with ServerMode are dropped, and commented lines
        // are kept. For example, "  ServerMode = Super" is removed, while "#ServerMode = Super"
        // stays.
        std::size_t start = line.find_first_not_of(" \t");
        const bool setsMode =
            start != std::string::npos && line.compare(start, 10, "ServerMode") == 0;
        if (!setsMode)
            out += line + "\n";
    }
    out += "\n# Several processes of this machine share a database file opened without a "
           "server.\nServerMode = SuperClassic\n";
    return out;
}

const EmbeddedEngineSetup& prepareEmbeddedEngine() {
    // A function-local static is initialised once, even with concurrent callers, so prepare and
    // its setenv run a single time per process.
    static const EmbeddedEngineSetup setup = prepare();
    return setup;
}

} // namespace tcerj::db
