/*
 * Implements the widget-free side of the generation form, all through the shared Session. The
 * month and file lists are static and built from the sigfis catalog, and the file list is built
 * only once. Lookups query TABEMPRESA and DESTINO on the session's connection, and any code that
 * sigfis::parseEntityCode rejects returns empty without a query. Settings go through the session's
 * data folder, and the editor path goes through its ini file. The remaining helpers only read the
 * file system: the XML error log, the listing of a month folder and the path that a list entry
 * names.
 */
#include "gui/generation/generation_form_controller.h"

#include "common/field_fill.h"
#include "common/file_routines.h"
#include "common/text_filters.h"
#include "common/utf8_path.h"
#include "db/result_set.h"
#include "params/datapacket_io.h"
#include "sigfis/catalog.h"
#include "sigfis/generation_checks.h"
#include "sigfis/generation_run.h"

#include <algorithm>
#include <system_error>

namespace tcerj::gui {
namespace {

// Both editorPath and saveEditorPath use this section and key, so renaming either one loses the
// saved editor.
constexpr const char* kEditorSection = "TCERJ";
constexpr const char* kEditorKey = "BLOCO_NOTAS";

// The item of a file, its text up to any suffix.
std::vector<FileListItem>::iterator itemOf(std::vector<FileListItem>& items,
                                           std::string_view file) {
    // Matches the text up to the first space, or the whole text when there is none, so "AREA.TXT
    // (FOLHA PAGTO)" matches "AREA.TXT" but "AREAX.TXT" does not; returns end() when nothing
    // matches.
    return std::find_if(items.begin(), items.end(), [file](const FileListItem& item) {
        return item.text.compare(0, item.text.find(' '), file) == 0;
    });
}

// Column order must match the select lists in findEntity and entities (code, name, codaudesp,
// authority name, CPF); a null column becomes an empty string.
EntityRow entityOf(db::ResultSet& rows) {
    return {rows.textTrimmed(0).value_or(""), rows.textTrimmed(1).value_or(""),
            rows.textTrimmed(2).value_or(""), rows.textTrimmed(3).value_or(""),
            rows.textTrimmed(4).value_or("")};
}

} // namespace

GenerationFormController::GenerationFormController(Session& session, bool developerFlag)
    : session_(session), developerFlag_(developerFlag) {}

// One item per month from 1 to sigfis::kAllMonths, in that order.
std::vector<std::string> GenerationFormController::monthItems() {
    std::vector<std::string> items;
    for (int m = 1; m <= sigfis::kAllMonths; ++m)
        items.push_back(sigfis::monthItem(m));
    return items;
}

const std::vector<FileListItem>& GenerationFormController::fileItems() {
    // The static local is built once, on the first call, so each item's availability is fixed at
    // that time and every later call returns the same vector.
    static const std::vector<FileListItem> items = [] {
        std::vector<FileListItem> list;
        for (const auto& entry : sigfis::writerCatalog()) {
            FileListItem item;
            item.text = upperAscii(entry.fileName);
            // The continue inside the switch skips to the next catalog entry, so Unlisted writers
            // never appear; Payroll and Works items keep available false.
            switch (entry.listing) {
            case sigfis::Listing::Unlisted:
                continue;
            case sigfis::Listing::Payroll:
                item.text += " (FOLHA PAGTO)";
                item.fixedOff = true;
                break;
            case sigfis::Listing::Works:
                item.text += " (VETADO)";
                item.fixedOff = true;
                break;
            case sigfis::Listing::Selectable:
                item.available = entry.available();
                break;
            }
            list.push_back(item);
        }
        // By file name, the dot not counted (OBRACONTRATO.TXT before OBRA.TXT), except that
        // AREA.TXT heads the list and ITEMLIC.TXT stands before INDPROG.TXT, where the users
        // have always found them.
        const auto key = [](const FileListItem& item) {
            // The sort key drops the suffix and the dot: "OBRACONTRATO.TXT" gives
            // "OBRACONTRATOTXT" and "OBRA.TXT" gives "OBRATXT", and 'C' < 'T' puts OBRACONTRATO
            // first.
            std::string name = item.text.substr(0, item.text.find(' '));
            std::erase(name, '.');
            return name;
        };
        std::sort(list.begin(), list.end(),
                  [&](const FileListItem& a, const FileListItem& b) { return key(a) < key(b); });
        const auto area = itemOf(list, "AREA.TXT");
        // Rotating [begin, area+1) moves AREA.TXT to the front and shifts every item that sorted
        // before it down by one.
        std::rotate(list.begin(), area, area + 1);
        const auto itemLic = itemOf(list, "ITEMLIC.TXT");
        // After the sort, "INDPROGTXT" < "ITEMLICTXT" ('N' < 'T'), so INDPROG comes first; the
        // rotation moves ITEMLIC into INDPROG's place and shifts INDPROG and any items between
        // them down by one.
        std::rotate(itemOf(list, "INDPROG.TXT"), itemLic, itemLic + 1);
        return list;
    }();
    return items;
}

// Names that differ only in ASCII case collapse into one entry, because the set holds them
// upper-cased.
std::set<std::string> GenerationFormController::selection(const std::vector<std::string>& marked) {
    std::set<std::string> files;
    for (const auto& item : marked)
        files.insert(upperAscii(item));
    return files;
}

sigfis::GenerationSettings
GenerationFormController::loadSettings(const sigfis::GenerationSettings& current) const {
    // The settings file lives in the session's data folder; current is passed along with it to
    // sigfis::loadGenerationSettings.
    return sigfis::loadGenerationSettings(session_.dataFolder(), current);
}

void GenerationFormController::saveSettings(const sigfis::GenerationSettings& settings) const {
    sigfis::saveGenerationSettings(session_.dataFolder(), settings);
}

// Checks run in order: the flag, then the program folder, then, on Windows only, a fixed path. The
// error_code overloads make a file-system error count as "absent" instead of throwing.
bool GenerationFormController::developerMode() const {
    if (developerFlag_)
        return true;
    std::error_code ec;
    if (std::filesystem::exists(session_.ini().programFolder() / "tce_debug.config", ec))
        return true;
#ifdef _WIN32
    return std::filesystem::exists("C:\\QUORVANE\\ZEPH_8\\tce_debug.config", ec);
#else
    return false;
#endif
}

// The first matching row wins.
std::optional<EntityRow> GenerationFormController::findEntity(const std::string& code) {
    const auto entity = sigfis::parseEntityCode(code);
    if (!entity)
        return std::nullopt;
    auto rows =
        session_.connection().query("select empresa, nome, codaudesp, NOME_AUTORID, CPF_AUTORID "
                                    "from TABEMPRESA where empresa = ?",
                                    {*entity});
    if (!rows.next())
        return std::nullopt;
    return entityOf(rows);
}

std::vector<EntityRow> GenerationFormController::entities() {
    std::vector<EntityRow> list;
    auto rows =
        session_.connection().query("SELECT EMPRESA, NOME, CODAUDESP, NOME_AUTORID, CPF_AUTORID "
                                    "FROM TABEMPRESA ORDER BY NOME");
    while (rows.next())
        list.push_back(entityOf(rows));
    return list;
}

// An entity code that cannot be parsed gives an empty list; rows come back ordered by code, then
// by name.
std::vector<DestinationRow> GenerationFormController::destinations(const std::string& entity) {
    std::vector<DestinationRow> list;
    const auto code = sigfis::parseEntityCode(entity);
    if (!code)
        return list;
    auto rows = session_.connection().query(
        "SELECT   COD, DESTI, EMPRESA FROM   DESTINO WHERE   EMPRESA = ? order by 1,2 ", {*code});
    while (rows.next())
        list.push_back({rows.textTrimmed(0).value_or(""), rows.textTrimmed(1).value_or(""),
                        rows.textTrimmed(2).value_or("")});
    return list;
}

std::optional<DestinationRow> GenerationFormController::findDestination(const std::string& entity,
                                                                        const std::string& code) {
    const auto e = sigfis::parseEntityCode(entity);
    const std::string cod = trim(code);
    // Longer than the column: it cannot be there.
    if (!e || cod.empty() || cod.size() > 9)
        return std::nullopt;
    auto rows = session_.connection().query(
        "select cod, desti, empresa from destino where empresa = ? and Cod = ?", {*e, cod});
    if (!rows.next())
        return std::nullopt;
    return DestinationRow{rows.textTrimmed(0).value_or(""), rows.textTrimmed(1).value_or(""),
                          rows.textTrimmed(2).value_or("")};
}

std::string GenerationFormController::editorPath() const {
    return session_.ini().load().value(kEditorSection, kEditorKey);
}

void GenerationFormController::saveEditorPath(const std::string& path) const {
    IniFile ini = session_.ini().load();
    ini.setValue(kEditorSection, kEditorKey, path);
    ini.save();
}

// An empty result means the path is accepted; a blank path is accepted too.
std::string GenerationFormController::editorPathProblem(const std::string& path) {
    const std::string wanted = trim(path);
    // A blank path forgets the editor; double-click then says how to choose one.
    if (wanted.empty())
        return {};
    std::error_code ec;
    const auto file = pathFromUtf8(wanted);
    if (std::filesystem::is_regular_file(file, ec))
        return {};
    return "O Aplicativo informado não foi encontrado:\r" + wanted +
           "\r\rInforme o caminho completo de um programa existente.";
}

// A missing path, or one that is not a regular file, gives an empty log rather than an error; each
// row goes in with 0 as its first member.
std::vector<LoggedError> GenerationFormController::readErrorLog(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return {};
    std::vector<LoggedError> rows;
    for (auto& row : sigfis::ErrorLog::rowsOf(loadDataPacketFile(file)))
        rows.push_back({0, std::move(row)});
    return rows;
}

// A separator is added only when the folder is non-empty and has none, so the header's folder
// always ends in one.
std::string GenerationFormController::listingText(const std::filesystem::path& monthFolder) {
    std::string folder = pathToUtf8(monthFolder);
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += static_cast<char>(std::filesystem::path::preferred_separator);
    std::string text =
        "====================== ARQUIVOS ENCONTRADOS NO DIRETORIO  "
        "========================================\n"
        "=> Local da Geração: " +
        folder +
        "\n=================================================================================="
        "================\n\n";
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code overloads end the scan quietly when the folder is missing or unreadable, and
    // the text then holds only the header.
    for (std::filesystem::directory_iterator it(monthFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc))
            continue;
        const std::string name = pathToUtf8(it->path().filename());
        // Only regular files whose extension is .TXT in any case are listed.
        if (upperAscii(pathToUtf8(it->path().extension())) == ".TXT")
            names.push_back(name);
    }
    // The folder's own order is the name order on the suite's file system.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return upperAscii(a) < upperAscii(b);
    });
    // Each line is the name padded to 20 by spacePadLeft, a bar and the file's title, followed by
    // a rule of 98 dashes.
    for (const auto& name : names)
        text += spacePadLeft(name, 20) + "|" + sigfis::fileTitle(name) + "\n" +
                std::string(98, '-') + "\n";
    return text;
}

// For example, month item "03 - Março" and caption "ADCONT.TXT" give root, then the folder "MENSAL
// (03 - Março)", then "ADCONT.TXT".
std::filesystem::path GenerationFormController::entryFile(const std::string& root,
                                                          const std::string& monthItem,
                                                          const std::string& caption) {
    return pathFromUtf8(root) / ("MENSAL (" + monthItem + ")") / pathFromUtf8(caption);
}

} // namespace tcerj::gui
