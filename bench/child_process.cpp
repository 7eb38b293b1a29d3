/*
 * Spawns the program in argv with stdout and stderr sent to files, then polls it until it exits,
 * sampling its resident memory from /proc about every 20 ms. wait4 with WNOHANG both reaps the
 * child and fills its rusage, whose ru_maxrss gives the peak. After exit the stdout file is read
 * back into the result.
 */
#include "bench/child_process.h"

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tcerj::bench {

Measured runMeasured(const std::vector<std::string>& argv, const std::filesystem::path& errorFile) {
    // The output file sits beside the error file: run.err gives run.out.
    const auto outFile = std::filesystem::path(errorFile).replace_extension(".out");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // posix_spawn needs the argument array to end with a null pointer.
    args.push_back(nullptr);

    const auto startedOnFiles = std::filesystem::file_time_type::clock::now();
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] must be a path to the executable.
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("não foi possível executar " + argv[0]);
    // The resident memory is read while the child runs, so its growth over the run shows;
    // the peak itself comes from the kernel at the end.
    Measured m;
    int status = 0;
    rusage usage{};
    const auto statusFile = "/proc/" + std::to_string(pid) + "/status";
    for (;;) {
        // This returns 0 while the child still runs; only once it returns pid are status and usage
        // filled.
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done < 0)
            throw std::runtime_error("wait4 falhou para " + argv[0]);
        if (done == pid)
            break;
        // If the file cannot be opened, no sample is added for this round.
        std::ifstream proc(statusFile);
        for (std::string line; std::getline(proc, line);)
            if (line.rfind("VmRSS:", 0) == 0) {
                const std::chrono::duration<double> at = std::chrono::steady_clock::now() - start;
                // substr(6) skips "VmRSS:", and stol skips the spaces and stops before " kB".
                m.memory.push_back({at.count(), std::stol(line.substr(6))});
                break;
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    m.started = startedOnFiles;
    // A child killed by signal 9 reports 137, as shells do.
    m.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    m.seconds = took.count();
    // On Linux ru_maxrss is in kilobytes.
    m.peakKb = usage.ru_maxrss;
    std::ifstream in(outFile, std::ios::binary);
    m.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return m;
}

} // namespace tcerj::bench
