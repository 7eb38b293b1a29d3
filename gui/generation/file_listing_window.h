// "Relação de Arquivos para Importar": the listing of the month folder, with "Imprimir"
// (the "SEQUENCIA DE IMPORTAÇÃO" report) and "Voltar".
#pragma once

#include <QDialog>
#include <functional>

class QPlainTextEdit;

namespace tcerj::gui {

class FileListingWindow : public QDialog {
    Q_OBJECT
public:
    FileListingWindow(const QString& text, std::function<void(QWidget*)> print,
                      QWidget* parent = nullptr);
    QString text() const;

private:
    QPlainTextEdit* memo_;
};

} // namespace tcerj::gui
