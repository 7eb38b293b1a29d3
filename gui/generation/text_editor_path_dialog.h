// "Selecione o Aplicativo de Edição de Texto para Visualizar os Arquivos": records in
// ZEPH.INI ([TCERJ] BLOCO_NOTAS) the program a double-click on a generated file opens.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLineEdit;

namespace tcerj::gui {

class DesktopDialogs;

class TextEditorPathDialog : public QDialog {
    Q_OBJECT
public:
    struct Storage {
        std::function<std::string()> read;
        std::function<void(const std::string&)> write;
    };
    TextEditorPathDialog(DesktopDialogs& dialogs, Storage storage, QWidget* parent = nullptr);
    QLineEdit* pathField() const { return path_; }
    // "&Salvar"
    void save();

private:
    DesktopDialogs& dialogs_;
    Storage storage_;
    QLineEdit* path_;
};

} // namespace tcerj::gui
