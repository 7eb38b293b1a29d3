/*
 * Shows a given listing in a read-only, unwrapped, fixed-width view under a bold heading, with
 * "Imprimir" and "Voltar" buttons. "Imprimir" hands the dialog to the print callback supplied by
 * the caller, and "Voltar" rejects the dialog. text() returns the listing as shown.
 */
#include "gui/generation/file_listing_window.h"

#include "gui/shell/error_handler.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tcerj::gui {

FileListingWindow::FileListingWindow(const QString& text, std::function<void(QWidget*)> print,
                                     QWidget* parent)
    : QDialog(parent), memo_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("TFrmErros"));
    setWindowTitle(QStringLiteral("Relação de Arquivos para Importar"));
    resize(900, 560);
    auto* heading =
        new QLabel(QStringLiteral("SEQUENCIA DE ARQUIVOS PARA IMPORTAR NO SIGFIS"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    // The heading is two points larger than the default font.
    bold.setPointSize(bold.pointSize() + 2);
    heading->setFont(bold);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memo_->setPlainText(text);
    auto* printButton = new QPushButton(QStringLiteral("Imprimir"), this);
    printButton->setObjectName(QStringLiteral("BtnImprimir"));
    auto* back = new QPushButton(QStringLiteral("Voltar"), this);
    back->setObjectName(QStringLiteral("BtnVoltar"));
    // The print callback is captured by value, so it outlives the constructor. It runs inside
    // guarded and receives this dialog as its widget.
    connect(printButton, &QPushButton::clicked, this,
            [this, print] { guarded([&] { print(this); }); });
    // The dialog has no accept path, so closing it always reports rejection.
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(printButton);
    buttons->addWidget(back);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(memo_);
    layout->addLayout(buttons);
}

QString FileListingWindow::text() const {
    return memo_->toPlainText();
}

} // namespace tcerj::gui
