/*
 * Holds the whole court chart file in memory as a DataPacket. view_ maps list positions to the
 * table rows of the fiscal year, and fields_ maps grid columns to table fields. Edits go to
 * table_, while written_ keeps the table as last read or written; hasChanges compares the two cell
 * by cell. reload has to run before any other member, and load does that. A save writes the entire
 * table and refreshes written_ only on success.
 */
#include "relations/court_code_register.h"

#include "app/session.h"
#include "common/atomic_file.h"
#include "common/error.h"
#include "common/field_fill.h"
#include "common/text_filters.h"
#include "common/utf8.h"
#include "params/datapacket_io.h"
#include "params/datapacket_xml.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>

namespace tcerj::relations {

namespace {

// The register's fields as a new file has them; IMPOSTOS last, not shown.
std::vector<FieldDef> chartFields() {
    return {stringField("ANO", 4),         stringField("CODIGO", 30),
            stringField("DESCRICAO", 255), integerField("SEQ"),
            integerField("ATRIB"),         stringField("FONCODIGO1", 5),
            stringField("FONCODIGO2", 5),  stringField("DESCRCONTA", 255),
            stringField("TIPO", 1),        booleanField("IMPOSTOS")};
}

// Row order counts: the same rows in a different order compare as a change.
bool sameRows(const DataPacket& a, const DataPacket& b) {
    if (a.rowCount() != b.rowCount() || a.fieldCount() != b.fieldCount())
        return false;
    for (std::size_t row = 0; row < a.rowCount(); ++row)
        for (std::size_t field = 0; field < a.fieldCount(); ++field)
            if (a.value(row, field) != b.value(row, field))
                return false;
    return true;
}

} // namespace

std::string registerDeleteQuestion(std::string_view codigo) {
    return "Deseja realmente excluir o registro: \"" + std::string(codigo) + "\" \rConfirma?";
}

std::string registerLineText(std::size_t lineNumber) {
    return " Nº da Linha Atual: " + intToZeroStr(static_cast<std::int64_t>(lineNumber), 6);
}

std::string registerSaveText(const RegisterSave& save) {
    switch (save.outcome) {
    case RegisterSaveOutcome::Saved:
        return kRegisterSavedText;
    case RegisterSaveOutcome::FileMissing:
        return kRegisterFileMissingText;
    case RegisterSaveOutcome::Failed:
        break;
    }
    return kRegisterSaveFailedText;
}

std::string registerDeleteText(const RegisterSave& save) {
    return save.ok() ? kRegisterDeletedText : kRegisterDeleteFailedText;
}

const std::vector<RegisterColumn>& CourtCodeRegister::columns() {
    // The order matches ColumnIndex. IMPOSTOS has no column, so it is kept in the file but never
    // edited here.
    static const std::vector<RegisterColumn> shown = {{"ANO", "Ano"},
                                                      {"CODIGO", "Código"},
                                                      {"DESCRICAO", "Descrição"},
                                                      {"SEQ", "Seq."},
                                                      {"ATRIB", "Atrib."},
                                                      {"FONCODIGO1", "C.Corr. 1"},
                                                      {"FONCODIGO2", "C.Corr. 2"},
                                                      {"DESCRCONTA", "Descrição da Conta Corrente"},
                                                      {"TIPO", "Sint.=(0) / Anal.=(1)"}};
    return shown;
}

CourtCodeRegister::CourtCodeRegister(std::filesystem::path file, std::string fiscalYear)
    : file_(std::move(file)), fiscalYear_(std::move(fiscalYear)) {}

std::filesystem::path CourtCodeRegister::fileIn(const std::filesystem::path& dataFolder) {
    return dataFolder / ArqPlanoXML;
}

CourtCodeRegister CourtCodeRegister::load(const Session& session) {
    return load(fileIn(session.dataFolder()), session.fiscalYear());
}

CourtCodeRegister CourtCodeRegister::load(std::filesystem::path file, std::string fiscalYear) {
    CourtCodeRegister reg(std::move(file), std::move(fiscalYear));
    reg.reload();
    return reg;
}

void CourtCodeRegister::reload() {
    std::error_code ec;
    fileFound_ = std::filesystem::exists(file_, ec);
    // Without a file the table starts empty with the standard fields, and save() will refuse to
    // write it.
    table_ = fileFound_ ? loadDataPacketFile(file_) : DataPacket(chartFields());
    // A file that lacks some of these fields gets them appended, so fieldIndex below finds every
    // shown column.
    for (FieldDef& field : chartFields())
        if (!table_.findField(field.name))
            table_.addField(std::move(field));
    fields_.clear();
    for (const RegisterColumn& column : columns())
        fields_.push_back(table_.fieldIndex(column.field));
    // The baseline is taken after fields are added, so the added empty fields alone are not a
    // change.
    written_ = table_;

    view_.clear();
    // Rows of other years stay in table_ but get no list position. ANO is trimmed on both sides,
    // so " 2024" matches "2024".
    for (const std::size_t row : table_.orderedBy("CODIGO"))
        if (trim(table_.text(row, "ANO")) == trim(fiscalYear_))
            view_.push_back(row);
}

std::string CourtCodeRegister::text(std::size_t row, std::size_t column) const {
    return table_.text(view_.at(row), table_.fields()[fieldOf(column)].name);
}

bool CourtCodeRegister::setText(std::size_t row, std::size_t column, const std::string& text) {
    if (row >= view_.size() || column >= columns().size())
        return false;
    const std::size_t field = fieldOf(column);
    const FieldDef& def = table_.fields()[field];
    Cell value;
    if (def.isText()) {
        // The width is checked in characters, not bytes: "ÇÃO" fits a width of 3 though it takes
        // more bytes.
        if (def.width > 0 && utf8::length(text) > static_cast<std::size_t>(def.width))
            return false;
        if (!text.empty())
            value = Value(text);
    } else if (const std::string number = trim(text); !number.empty()) {
        value = Value(number);
    }
    try {
        table_.setValue(view_[row], field, std::move(value));
    } catch (const UserError&) {
        return false;
    }
    return true;
}

std::size_t CourtCodeRegister::insertRow(std::size_t at) {
    at = std::min(at, view_.size());
    const std::size_t row = table_.appendRow();
    // Only ANO is filled. The row shows at the requested list place, although table_ holds it at
    // its end.
    table_.setValue(row, fieldOf(kAno), Value(fiscalYear_));
    view_.insert(view_.begin() + static_cast<std::ptrdiff_t>(at), row);
    return at;
}

void CourtCodeRegister::deleteRow(std::size_t row) {
    const std::size_t removed = view_.at(row);
    table_.deleteRow(removed);
    view_.erase(view_.begin() + static_cast<std::ptrdiff_t>(row));
    // Table rows after the removed one move down by one, so view entries above it are lowered to
    // keep pointing at the same rows; removing table row 5 turns an entry 7 into 6.
    for (std::size_t& index : view_)
        if (index > removed)
            --index;
}

bool CourtCodeRegister::hasChanges() const {
    return !sameRows(table_, written_);
}

RegisterSave CourtCodeRegister::save() {
    std::error_code ec;
    // "Salvar" never creates the file. Nothing is written and written_ is unchanged, so hasChanges
    // stays true.
    if (!std::filesystem::exists(file_, ec))
        return {RegisterSaveOutcome::FileMissing, {}};
    return write();
}

RegisterSave CourtCodeRegister::deleteRowAndSave(std::size_t row) {
    // These copies let a failed write put the deleted row back in place. Unlike save(), this path
    // writes even when no file exists.
    const DataPacket before = table_;
    const std::vector<std::size_t> shown = view_;
    deleteRow(row);
    RegisterSave saved = write();
    if (!saved.ok()) {
        table_ = before;
        view_ = shown;
    }
    return saved;
}

RegisterSave CourtCodeRegister::write() {
    std::error_code error;
    try {
        // A throw while serialising or writing and an error code returned by the write both end as
        // Failed with a message, leaving written_ untouched.
        error = replaceFileContents(file_, writeXmlPacket(table_));
    } catch (const std::exception& e) {
        return {RegisterSaveOutcome::Failed, e.what()};
    }
    if (error)
        return {RegisterSaveOutcome::Failed, error.message()};
    // Only a successful write makes the table the new baseline and marks the file as found.
    written_ = table_;
    fileFound_ = true;
    return {};
}

} // namespace tcerj::relations
