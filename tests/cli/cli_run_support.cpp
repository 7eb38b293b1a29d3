/*
 * Runs the tcerj command-line binary at TCERJ_CLI_PATH through the shell for tests. Standard
 * output and error are redirected to two temporary files, which are read back into a CliRun with
 * the exit code and then removed. slurpFile reads a whole file as raw bytes, and contains tests
 * for a substring.
 */
#include "cli_run_support.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>

namespace tcerj::test {
namespace {

// Wraps the text in single quotes for a POSIX shell, turning each embedded quote into close-quote,
// escaped quote, reopen: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

std::string slurpFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

CliRun runTcerj(const std::vector<std::string>& args) {
    // A random number names each run's pair of capture files, so separate runs use different
    // names.
    const auto base = std::filesystem::temp_directory_path() /
                      ("tcerj_cli_" + std::to_string(std::random_device{}()));
    std::string cmd = quoted(TCERJ_CLI_PATH);
    for (const auto& a : args)
        cmd += " " + quoted(a);
    cmd += " >" + quoted(base.string() + ".out") + " 2>" + quoted(base.string() + ".err");
    const int status = std::system(cmd.c_str());
    CliRun r;
    // std::system returns a wait status; a normal exit gives the program's code, and anything
    // else, such as a signal, gives -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurpFile(base.string() + ".out");
    r.err = slurpFile(base.string() + ".err");
    // The capture files are removed once their contents have been read.
    std::filesystem::remove(base.string() + ".out");
    std::filesystem::remove(base.string() + ".err");
    return r;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace tcerj::test
