// The three folders the program asks for by code, built from section ZEPH of ZEPH.INI:
//   "D"  year data folder, as this workstation sees it;
//   "TD" definitions folder (TABDEF) under the suite's root;
//   "B"  database folder as the database server sees it (connection string only).
// On Windows the texts use backslashes throughout. Elsewhere "D" and "TD" use the separator
// the configured root is written with ('/' for /srv/ZEPH_8/), so a Linux installation
// works; "B" ends with the server's separator, '/' only when SO_Servidor is exactly "LINUX".
// Roots are concatenated as written, with no separator added: they are expected to end in one.
#pragma once

#include "app/zeph_ini.h"

#include <string>
#include <string_view>

namespace tcerj {

enum class PathStyle { Windows, Posix };
PathStyle nativePathStyle();

// The separator a local folder text is written with: always '\' in Windows style; in
// Posix style the last '/' or '\' of the text, '/' when it has none.
char localSeparator(std::string_view text, PathStyle style);

// The text cut just after its first "ZEPH_8" (in any case, written back "ZEPH_8"), or the
// whole text when it has none, ending in the separator.
std::string zephRoot(std::string_view text, PathStyle style);

// The folder of "D", "TD" or "B" (any case) from settings; touches no file. Any other
// code raises std::invalid_argument.
std::string folderForCode(const ZephSettings& settings, std::string_view code,
                          PathStyle style = nativePathStyle());

// Reads ZEPH.INI now and gives the folder of the code. In server mode "TD" is created with
// its parents when missing; failing that raises UserError
// "Não é possível criar o diretório: " + folder.
std::string resolvePath(const ZephIni& ini, std::string_view code);

// TestConnect resolves the code with its first "D" replaced by "B" ("D" -> "B").
std::string connectionFolderCode(std::string_view code);

} // namespace tcerj
