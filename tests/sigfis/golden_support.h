// Comparison of a written SIGFIS file with its expected bytes. A difference is told the way
// an accountant reads the file: the file, the line, and, when the record layout is known,
// the field and its 1-based columns, so a failing test points at the field that moved.
#pragma once

#include "sigfis/layout.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tcerj::test {

// Empty when the bytes are the same; otherwise one line per difference, each starting with
// `fileName` ("Empenho.txt line 3, VADEM (cols 73-88): expected "…" got "…""). Records are
// separated by CR LF; a line without its CR LF, a record of another length than the
// layout's and a different number of lines are each told. `layout` may be nullptr: the
// difference is then told by line and columns only.
std::string describeDifference(std::string_view fileName, const std::string& actual,
                               const std::string& expected, const sigfis::FileLayout* layout);

// A test failure naming each difference (see describeDifference).
void expectSameBytes(std::string_view fileName, const std::string& actual,
                     const std::string& expected, const sigfis::FileLayout* layout);

// The same, reading both files; the failure names the actual file by its file name.
void expectSameFile(const std::filesystem::path& actualPath,
                    const std::filesystem::path& goldenPath, const sigfis::FileLayout* layout);

// The record layout of a catalogue file (any case), or nullptr when the catalogue does not
// give one.
const sigfis::FileLayout* layoutOfFile(std::string_view fileName);

// Compares a written file with tests/data/sigfis/<goldenName>, the expected bytes of the
// catalogue file whose name starts like it ("Empenho.semlicitacao.expected" is Empenho.txt).
// With TCERJ_REGRAVAR_ESPERADOS=1 the bytes are written there instead.
void expectGolden(const std::string& goldenName, const std::optional<std::string>& bytes);

} // namespace tcerj::test
