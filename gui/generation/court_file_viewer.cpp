/*
 * Shows a court file from disk in a read-only, fixed-width, unwrapped view, converted from
 * Windows-1252 to UTF-8 with CRs removed, then puts the cursor on a requested line and selects a
 * column range in it. The constructor builds the heading, the text view and "Fechar". `open` fills
 * both and sets the cursor. The accessors read back the line, column, selection and heading that
 * `open` left.
 */
#include "gui/generation/court_file_viewer.h"

#include "common/cp1252.h"
#include "common/file_io.h"
#include "common/utf8_path.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace tcerj::gui {

CourtFileViewer::CourtFileViewer(QWidget* parent)
    : QDialog(parent), heading_(new QLabel(this)), text_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("courtFileViewer"));
    resize(1000, 600);
    heading_->setObjectName(QStringLiteral("heading"));
    heading_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_->setObjectName(QStringLiteral("fileText"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The cursor shows where the field is even after the view loses focus.
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* close = new QPushButton(QStringLiteral("Fechar"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(text_);
    layout->addLayout(buttons);
}

bool CourtFileViewer::open(const std::filesystem::path& file, long long line, int firstColumn,
                           int lastColumn) {
    // The title shows only the file name; the failure heading below shows the whole path.
    const QString name = QString::fromStdString(pathToUtf8(file.filename()));
    setWindowTitle(name);
    std::string bytes;
    try {
        bytes = readFileBytes(file);
    } catch (const std::exception&) {
        heading_->setText(QStringLiteral("Arquivo não encontrado: ") +
                          QString::fromStdString(pathToUtf8(file)));
        text_->clear();
        return false;
    }
    // Line ends are kept as the file has them, but the view breaks on LF only: a CR is
    // dropped from the view so that the columns count as the court counts them.
    std::string shown = cp1252::toUtf8(bytes);
    std::erase(shown, '\r');
    text_->setPlainText(QString::fromStdString(shown));

    const int blockCount = text_->document()->blockCount();
    // The line is clamped into 1..blockCount, so 0 or a negative line goes to the first line and a
    // line past the end goes to the last. A QTextDocument always has at least one block, so
    // `wanted` is at least 1.
    const int wanted = static_cast<int>(std::clamp<long long>(line, 1, blockCount));
    QTextCursor cursor(text_->document()->findBlockByNumber(wanted - 1));
    // QTextBlock::length counts the block's trailing separator, so subtracting 1 leaves the
    // visible characters.
    const int length = cursor.block().length() - 1;
    QString where = QStringLiteral("%1 — linha %2").arg(name).arg(line);
    // Columns are selected only when firstColumn lies inside the line. For "ABCDEFGH" with columns
    // 3..5, the cursor moves right 2, then 3 more keeping the anchor, which selects "CDE".
    // Otherwise the cursor stays at the line start with nothing selected.
    if (firstColumn > 0 && firstColumn <= length) {
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, firstColumn - 1);
        // A lastColumn below firstColumn, 0 included, selects one character, and one past the line
        // end stops at its last character. The heading still shows the lastColumn as given.
        const int last = std::min(std::max(lastColumn, firstColumn), length);
        cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, last - firstColumn + 1);
        where += QStringLiteral(", col %1-%2").arg(firstColumn).arg(lastColumn);
    }
    // The heading keeps the requested line number while the cursor sits on the last line.
    if (line > blockCount)
        where += QStringLiteral(" (o arquivo tem %1 linhas)").arg(blockCount);
    heading_->setText(where);
    text_->setTextCursor(cursor);
    text_->centerCursor();
    return true;
}

int CourtFileViewer::currentLine() const {
    return text_->textCursor().blockNumber() + 1;
}

int CourtFileViewer::currentColumn() const {
    const QTextCursor cursor = text_->textCursor();
    // The column is counted from the selection's start, so after `open` it equals the firstColumn
    // that was selected.
    return cursor.selectionStart() - cursor.block().position() + 1;
}

QString CourtFileViewer::selectedText() const {
    return text_->textCursor().selectedText();
}

QString CourtFileViewer::heading() const {
    return heading_->text();
}

} // namespace tcerj::gui
