// The document templates the definitions updater ships in TABDEF/rj: the fixed-text annexes
// (terms, declarations) that the user fills in by hand. The trial installation writes small
// RTF documents under the names the annex list opens ("Modelo.04.doc"); word processors
// open an RTF body whatever its extension.
#pragma once

#include <filesystem>

namespace tcerj::demo {

// Writes the sixteen templates into the folder (created when missing).
void writeDocumentTemplates(const std::filesystem::path& folder);

} // namespace tcerj::demo
