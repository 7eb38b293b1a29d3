// Runs a program and measures it: wall time and peak resident memory of the child alone.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tcerj::bench {

// The child's resident memory at a moment of its run.
struct MemorySample {
    double seconds = 0; // since the start
    long residentKb = 0;
};

struct Measured {
    int exitCode = -1;
    double seconds = 0;
    long peakKb = 0;                         // ru_maxrss of the child
    std::string output;                      // what it wrote on stdout
    std::filesystem::file_time_type started; // on the files' clock, to place their times
    std::vector<MemorySample> memory;        // every fiftieth of a second
};

// stderr goes to `errorFile` (progress lines would only slow the terminal down).
Measured runMeasured(const std::vector<std::string>& argv, const std::filesystem::path& errorFile);

} // namespace tcerj::bench
