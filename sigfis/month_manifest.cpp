/*
 * Builds and checks the manifest of a month folder. describeMonthFolder reads every regular file
 * in name order and records its line count, byte size and SHA-256 digest. For a file the catalog
 * knows and that has a layout, it also sums each amount field in hundredths. manifestText renders
 * the entries in a fixed format, and writeMonthManifest stores that text beside the folder.
 * readMonthManifest rebuilds the text from the folder's current content and compares it byte for
 * byte with the stored one.
 */
#include "sigfis/month_manifest.h"

#include "common/error.h"
#include "common/file_io.h"
#include "common/sha256.h"
#include "common/utf8_path.h"
#include "sigfis/catalog.h"
#include "sigfis/layout.h"
#include "sigfis/month_folder_reading.h"

#include <algorithm>
#include <system_error>

namespace tcerj::sigfis {
namespace {

namespace fs = std::filesystem;

// The folder's own name, also when the path ends with a separator.
std::string folderName(const fs::path& monthFolder) {
    fs::path folder = monthFolder;
    // A path such as "dir/MENSAL/" has an empty filename, so its parent "dir/MENSAL" supplies the
    // name.
    if (!folder.has_filename())
        folder = folder.parent_path();
    return pathToUtf8(folder.filename());
}

// The field's hundredths; nothing for a text that is not an amount.
std::optional<std::int64_t> hundredths(std::string_view text) {
    // Takes an optional minus and at most 18 digits, a count that always fits in int64: "-0150"
    // gives -150. Spaces, a plus sign or a lone "-" give nothing.
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    std::int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return negative ? -n : n;
}

// Only the lines of the layout's length are summed: on another line the field is not where
// the layout puts it (`tcerj conferir` points those out).
std::vector<AmountSum> amountSums(const FileLayout& layout,
                                  const std::vector<std::string_view>& lines) {
    std::vector<AmountSum> sums;
    int column = 1;
    for (const auto& field : layout.fields()) {
        if (field.format == Format::Amount) {
            // The total is kept wider than each field's int64, so adding many 18-digit fields does
            // not overflow it.
            Int128 total = 0;
            for (const auto line : lines) {
                if (static_cast<int>(line.size()) != layout.recordLength())
                    continue;
                // Columns are 1-based, so the slice starts at column - 1. A field that does not
                // hold an amount adds zero instead of failing.
                const auto value = hundredths(line.substr(static_cast<std::size_t>(column - 1),
                                                          static_cast<std::size_t>(field.width)));
                total += value.value_or(0);
            }
            // fromScaled with scale 2 reads the total as hundredths, so a total of 12345 is 123.45
            // reais.
            sums.push_back(
                {field.name, column, column + field.width - 1, Decimal::fromScaled(total, 2)});
        }
        // The column advances past every field, amount or not, so each sum records where its own
        // field lies.
        column += field.width;
    }
    return sums;
}

} // namespace

std::vector<ManifestEntry> describeMonthFolder(const fs::path& monthFolder) {
    std::vector<ManifestEntry> entries;
    for (const auto& path : monthFolderFiles(monthFolder)) {
        // Each file is read into memory once and that copy gives the count, size, digest and sums.
        const std::string bytes = readFileBytes(path);
        ManifestEntry entry;
        entry.file = pathToUtf8(path.filename());
        const auto lines = recordLines(bytes);
        // The count follows recordLines, so a final LF does not add an extra record.
        entry.records = lines.size();
        entry.size = bytes.size();
        entry.sha256 = sha256Hex(bytes);
        // Files missing from the catalog, or listed without a layout, get no amount sums.
        if (const CatalogEntry* known = findCatalogEntry(entry.file); known && known->layout)
            entry.amounts = amountSums(*known->layout, lines);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string manifestText(const std::string& name, const std::vector<ManifestEntry>& entries) {
    std::string out = "Manifesto da pasta " + name + "\n";
    out += "Arquivos: " + std::to_string(entries.size()) + "\n";
    for (const auto& e : entries) {
        out += "\nArquivo: " + e.file + "\n";
        out += "Registros: " + std::to_string(e.records) + "\n";
        out += "Tamanho: " + std::to_string(e.size) + " bytes\n";
        out += "SHA-256: " + e.sha256 + "\n";
        for (const auto& a : e.amounts)
            out += "Soma " + a.field + " (col " + std::to_string(a.firstColumn) + "-" +
                   std::to_string(a.lastColumn) + "): " + a.sum.format(2, ',') + "\n";
    }
    return out;
}

fs::path manifestPath(const fs::path& monthFolder) {
    fs::path folder = monthFolder;
    if (!folder.has_filename())
        folder = folder.parent_path();
    // The manifest goes in the folder's parent and is named after the folder, so it never becomes
    // one of the folder's own files.
    return folder.parent_path() / pathFromUtf8(folderName(folder) + ".manifesto.txt");
}

fs::path writeMonthManifest(const fs::path& monthFolder) {
    const std::string text =
        manifestText(folderName(monthFolder), describeMonthFolder(monthFolder));
    const fs::path path = manifestPath(monthFolder);
    writeFileAtomically(path, text);
    return path;
}

std::optional<StoredManifest> readMonthManifest(const fs::path& monthFolder) {
    const fs::path path = manifestPath(monthFolder);
    std::error_code ec;
    // A missing manifest, or a path that is not a regular file, gives nothing instead of an error;
    // the error_code overload does not throw.
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    StoredManifest stored{path, readFileBytes(path), false};
    // The whole text is regenerated from the folder and compared exactly, so any changed, added or
    // removed file makes matchesFolder false. describeMonthFolder can still throw here.
    stored.matchesFolder =
        stored.text == manifestText(folderName(monthFolder), describeMonthFolder(monthFolder));
    return stored;
}

} // namespace tcerj::sigfis
