// Small month folders written byte for byte, for the tests that read folders as the court's
// receiver does: valid LiqEmp.txt records, and the file's bytes exactly as given.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace tcerj::test {

// A valid LiqEmp.txt record (66 characters): unit, commitment, date, amount in hundredths,
// year, year and month.
inline std::string liqEmpRecord(std::string_view commitment = "      1234",
                                std::string_view date = "15032026",
                                std::string_view amount = "0000000000012345",
                                std::string_view year = "2026",
                                std::string_view yearMonth = "202603") {
    return "0101" + std::string(commitment) + "0001" + std::string(date) + std::string(amount) +
           std::string(year) + std::string(yearMonth) + "0200" + "         0";
}

inline void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace tcerj::test
