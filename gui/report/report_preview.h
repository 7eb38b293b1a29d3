// The on-screen preview every report opens in: pages as they will print, with "Imprimir"
// (the system's print dialog) and "Salvar PDF".
#pragma once

#include "report/report_model.h"

#include <QDialog>
#include <QPrinter>
#include <filesystem>

class QLabel;
class QPrintPreviewWidget;

namespace tcerj::report {

class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    ReportPreviewDialog(Report report, Table table, QWidget* parent = nullptr);

    QPrintPreviewWidget* preview() const { return preview_; }
    int pageCount() const;

    // What the buttons do after their file or printer dialog.
    void saveTo(const std::filesystem::path& pdf);
    void printTo(QPrinter& printer);

private:
    void paintRequested(QPrinter* printer);
    void print();
    void saveAsPdf();
    void updatePageLabel();
    void showError(const std::string& message);

    Report report_;
    Table table_;
    QPrinter printer_;
    QPrintPreviewWidget* preview_ = nullptr;
    QLabel* pageLabel_ = nullptr;
};

// Opens the preview maximised at 100 % and waits until the user closes it.
void showReportPreview(QWidget* parent, Report report, Table table);

} // namespace tcerj::report
