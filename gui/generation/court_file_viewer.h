// A court file shown as it is on disk (Windows-1252, one record per line), opened at the line
// of a logged error with the field's columns selected: what a double-click on a located row
// of the error log opens.
#pragma once

#include <QDialog>
#include <filesystem>

class QLabel;
class QPlainTextEdit;

namespace tcerj::gui {

class CourtFileViewer : public QDialog {
    Q_OBJECT
public:
    explicit CourtFileViewer(QWidget* parent = nullptr);

    // Loads the file and puts the cursor on `line` (1-based), selecting columns
    // firstColumn..lastColumn (1-based, inclusive) when given. False, with the reason shown
    // in the dialog's heading, when the file cannot be read.
    bool open(const std::filesystem::path& file, long long line, int firstColumn = 0,
              int lastColumn = 0);

    // Where the cursor stands: 1-based line and column.
    int currentLine() const;
    int currentColumn() const;
    QString selectedText() const;
    QString heading() const;

private:
    QLabel* heading_;
    QPlainTextEdit* text_;
};

} // namespace tcerj::gui
