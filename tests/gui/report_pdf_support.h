// Reading back the PDF files the report tests write: the text as poppler lays it out, and
// what pdfinfo says about pages and paper.
#pragma once

#include "tests/support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace tcerj::test {

// TCERJ_KEEP_REPORTS=1 keeps the PDF files for a look.
class ReportTempFolder : public TempFolder {
public:
    ReportTempFolder() : TempFolder("tcerj-report-") {
        if (std::getenv("TCERJ_KEEP_REPORTS")) {
            std::fprintf(stderr, "reports kept in %s\n", path().c_str());
            keep();
        }
    }
};

inline std::string commandOutput(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    if (pclose(pipe) != 0)
        throw std::runtime_error("failed: " + command);
    return out;
}

// One text per page (pdftotext ends each page with a form feed).
inline std::vector<std::string> pdfPages(const std::filesystem::path& pdf) {
    const std::string text = commandOutput("pdftotext -layout '" + pdf.string() + "' -");
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (auto feed = text.find('\f'); feed != std::string::npos; feed = text.find('\f', start)) {
        pages.push_back(text.substr(start, feed - start));
        start = feed + 1;
    }
    return pages;
}

// Runs of blanks made one space, so a label and its value read "Erro: text" however far
// apart the layout put them.
inline std::string squeezed(const std::string& text) {
    return std::regex_replace(text, std::regex("[ \t]+"), " ");
}

inline std::string allPages(const std::filesystem::path& pdf) {
    std::string all;
    for (const auto& page : pdfPages(pdf))
        all += page + "\n";
    return all;
}

inline std::string pdfInfoField(const std::filesystem::path& pdf, const std::string& field) {
    const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'");
    std::smatch match;
    if (!std::regex_search(info, match, std::regex(field + ":\\s*([^\n]*)")))
        return {};
    return match[1];
}

} // namespace tcerj::test
