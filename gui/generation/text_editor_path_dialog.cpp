/*
 * Shows the stored path of the program that opens generated files, lets the user browse for an
 * executable, and on Salvar checks the path and writes it through the Storage callbacks. The path
 * is read once, through guarded, when the dialog is built. Storage decides where the value lives;
 * the dialog only calls read and write.
 */
#include "gui/generation/text_editor_path_dialog.h"

#include "common/text_filters.h"
#include "gui/generation/generation_form_controller.h"
#include "gui/shell/desktop_dialogs.h"
#include "gui/shell/error_handler.h"
#include "gui/widgets/qt_text.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tcerj::gui {

TextEditorPathDialog::TextEditorPathDialog(DesktopDialogs& dialogs, Storage storage,
                                           QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), storage_(std::move(storage)), path_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("TfrmCaminhoNotas"));
    setWindowTitle(
        QStringLiteral("Selecione o Aplicativo de Edição de Texto para Visualizar os Arquivos"));
    auto* explanation = new QLabel(
        messageText("Selecione o Caminho do Aplicativo para Visualizar o Conteúdo do Arquivo "
                    "Gerado,\rpara visualizar o arquivo basta dar um duplo clique no arquivo "
                    "desejado\r\rEx: C:\\windows\\notepad.exe"),
        this);
    auto* group = new QGroupBox(QStringLiteral("Salvo Arquivos em:"), this);
    path_->setObjectName(QStringLiteral("editorPathEdit"));
    auto* browse = new QToolButton(group);
    browse->setObjectName(QStringLiteral("BtnProcura"));
    browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    auto* row = new QHBoxLayout(group);
    row->addWidget(path_);
    row->addWidget(browse);
    auto* saveButton = new QPushButton(QStringLiteral("&Salvar"), this);
    saveButton->setObjectName(QStringLiteral("BtnSalvar"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(group);
    layout->addLayout(buttons);

    guarded([this] { path_->setText(qs(storage_.read())); });
    connect(browse, &QToolButton::clicked, this, [this] {
        // Browsing starts from the current text, and a choice that returns nothing leaves the
        // field as it was.
        if (auto file = dialogs_.chooseFile(this, path_->text(),
                                            QStringLiteral("Aplicativos (*.exe);;Todos (*)")))
            path_->setText(*file);
    });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
}

void TextEditorPathDialog::save() {
    // A path that names no program would be kept "com sucesso" and then open nothing.
    const std::string problem = GenerationFormController::editorPathProblem(ss(path_->text()));
    // Any non-empty problem text blocks the save. It is shown as a warning, and focus returns to
    // the field for correction.
    if (!problem.empty()) {
        dialogs_.show({"Atenção", problem, MessageIcon::Warning});
        path_->setFocus();
        return;
    }
    // The text is trimmed before it is written, and only after the check above has passed; success
    // is then confirmed with an information box.
    storage_.write(trim(ss(path_->text())));
    dialogs_.show({"Atenção", "Parâmetro Salvo Com Sucesso!", MessageIcon::Information});
}

} // namespace tcerj::gui
