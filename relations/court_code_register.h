// The court's chart of accounts kept by hand: PLANO_CONTAS_RJ.XML of the year's data folder
// as an editable table of the fiscal year's rows. The file holds every year; the register
// shows and edits the rows of the fiscal year, and a save writes the whole table back, the
// other years' rows as they were read. The generation and the chart relationship read this
// file, so a save replaces it atomically: a failed write leaves the old file in place.
#pragma once

#include "params/datapacket.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj {
class Session;
}

namespace tcerj::relations {

// The window's texts.
inline constexpr const char* kRegisterCaption = "Cadastro Manual de Códigos do TCE-RJ";
inline constexpr const char* kRegisterHeading = "Plano de Contas do TCE-RJ";
inline constexpr const char* kRegisterInsertCaption = "Inserir";
inline constexpr const char* kRegisterDeleteCaption = "Excluir";
inline constexpr const char* kRegisterSaveCaption = "Salvar";
inline constexpr const char* kRegisterNote =
    "Esta lista de contas é importada pelo usuário. Caso o mesmo esteja desatualizado, será "
    "necessário inserir manualmente as contas ou fazer uma nova importação das contas sempre "
    "seguindo as orientações do Importador e a lista disponivel no site do tce.";
inline constexpr const char* kRegisterDeleteTitle = "Excluir?";
inline constexpr const char* kRegisterDeletedText = "REgistro Excluido com Sucesso!";
inline constexpr const char* kRegisterDeleteFailedText =
    "Erro ao Excluir o Registro. Processo Cancelado!";
inline constexpr const char* kRegisterSavedText = "Arquivo Salvo com Sucesso!";
inline constexpr const char* kRegisterSaveFailedText =
    "Erro ao salvar o Arquivo. Processo Cancelado!";
inline constexpr const char* kRegisterFileMissingText =
    "Arquivo ou Pasta não Encontrada ou não foi Selecionada.";

// "Deseja realmente excluir o registro: \"<CODIGO>\" \rConfirma?"
std::string registerDeleteQuestion(std::string_view codigo);
// The third status panel: " Nº da Linha Atual: 000012" for the 12th row.
std::string registerLineText(std::size_t lineNumber);

struct RegisterColumn {
    std::string field; // the file's field
    std::string title; // the grid's caption
};

enum class RegisterSaveOutcome {
    Saved,       // the file holds the table now
    FileMissing, // "Salvar" found no file to replace: nothing was written
    Failed,      // the write failed: the old file is as it was, the table in memory too
};

struct RegisterSave {
    RegisterSaveOutcome outcome = RegisterSaveOutcome::Saved;
    std::string error; // why the write failed (the system's text), for Failed

    bool ok() const { return outcome == RegisterSaveOutcome::Saved; }
};

// What the window says after "Salvar": kRegisterSavedText, kRegisterFileMissingText (a
// warning) or kRegisterSaveFailedText (an error).
std::string registerSaveText(const RegisterSave& save);
// After "Excluir": kRegisterDeletedText or kRegisterDeleteFailedText.
std::string registerDeleteText(const RegisterSave& save);

class CourtCodeRegister {
public:
    // The grid's columns, in this order (IMPOSTOS is kept but not shown).
    enum ColumnIndex : std::size_t {
        kAno,
        kCodigo,
        kDescricao,
        kSeq,
        kAtrib,
        kFoncodigo1,
        kFoncodigo2,
        kDescrconta,
        kTipo
    };

    // The file's rows of the fiscal year, ordered by CODIGO. A missing file gives an empty
    // register (fileFound() false), which "Salvar" will not write; a damaged file throws as
    // the packet readers do. Fields the file lacks are added, empty.
    static CourtCodeRegister load(std::filesystem::path file, std::string fiscalYear);
    static CourtCodeRegister load(const Session& session);
    // The court chart's file in a data folder.
    static std::filesystem::path fileIn(const std::filesystem::path& dataFolder);

    const std::filesystem::path& file() const { return file_; }
    const std::string& fiscalYear() const { return fiscalYear_; }
    bool fileFound() const { return fileFound_; }

    static const std::vector<RegisterColumn>& columns();
    std::size_t rowCount() const { return view_.size(); }
    // The cell's text; "" for an empty cell.
    std::string text(std::size_t row, std::size_t column) const;
    // Empty text empties the cell. A text field refuses a text longer than its width, a
    // number field anything that is not an integer it can hold; the cell is then unchanged.
    // A row given another year stays in the list until the next load, and is saved as any.
    bool setText(std::size_t row, std::size_t column, const std::string& text);
    // A new row at that position of the list (at most rowCount()), its ANO the fiscal year
    // and every other cell empty; returns its position.
    std::size_t insertRow(std::size_t at);
    void deleteRow(std::size_t row);

    // Whether the table differs from the file as last read or written.
    bool hasChanges() const;
    // "Salvar": the whole table, every year, replaces the file, when there is one.
    RegisterSave save();
    // "Excluir" once confirmed: the row goes and the whole table is written at once (even
    // without a file to replace). When the write fails the row is back in its place.
    RegisterSave deleteRowAndSave(std::size_t row);
    // The file read again; every change since the last save is dropped.
    void reload();

    // The whole table, every year, as a save writes it.
    const DataPacket& table() const { return table_; }

private:
    CourtCodeRegister(std::filesystem::path file, std::string fiscalYear);
    RegisterSave write();
    std::size_t fieldOf(std::size_t column) const { return fields_.at(column); }

    std::filesystem::path file_;
    std::string fiscalYear_;
    bool fileFound_ = false;
    DataPacket table_;
    DataPacket written_;              // the file as last read or written
    std::vector<std::size_t> fields_; // per column, its field in table_
    std::vector<std::size_t> view_;   // per row of the list, its row in table_
};

} // namespace tcerj::relations
