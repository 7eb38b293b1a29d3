// The on-screen preview every report opens in: pages as they will print, with "Imprimir"
// (the system's print dialog) and "Salvar PDF".
#pragma once

#include "report/report_model.h"

#include <QDialog>
#include <QPrinter>
#include <filesystem>

class QLabel;
class QPrintPreviewWidget;

namespace tcerj::gui {
class DesktopDialogs;
}

namespace tcerj::report {

struct PreviewOptions {
    // The PDF "Salvar PDF" proposes: a name, or a path with its folder.
    QString pdfFile;
    // Asks for the file and says where it was saved; without it, the platform's dialogs.
    gui::DesktopDialogs* dialogs = nullptr;
};

class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    ReportPreviewDialog(Report report, Table table, QWidget* parent = nullptr,
                        PreviewOptions options = {});

    QPrintPreviewWidget* preview() const { return preview_; }
    int pageCount() const;

    // What the buttons do after their file or printer dialog.
    void saveTo(const std::filesystem::path& pdf);
    void printTo(QPrinter& printer);
    // "Salvar PDF": asks for the file, writes it and says where.
    void saveAsPdf();
    // A readable size on the screen it opens on: most of it, never a strip.
    void sizeForReading();

private:
    void paintRequested(QPrinter* printer);
    void print();
    void updatePageLabel();
    void showError(const std::string& message);

    Report report_;
    Table table_;
    PreviewOptions options_;
    QPrinter printer_;
    QPrintPreviewWidget* preview_ = nullptr;
    QLabel* pageLabel_ = nullptr;
};

// Opens the preview maximised at 100 % and waits until the user closes it.
void showReportPreview(QWidget* parent, Report report, Table table, PreviewOptions options = {});

// The message after a PDF was saved.
std::string pdfSavedText(const std::filesystem::path& pdf);

} // namespace tcerj::report
