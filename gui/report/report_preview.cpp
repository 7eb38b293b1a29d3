/*
 * Implements the preview dialog: a QPrintPreviewWidget over a member printer laid out for the
 * report, a toolbar for printing, saving, paging and zoom, and a page counter. Whenever the widget
 * re-renders, it asks for pages through paintRequested, and the whole report is laid out and
 * painted again each time. Printing uses a new printer set up in the system dialog, and saving
 * writes the PDF directly, so neither changes the preview's printer. showReportPreview builds the
 * dialog on the stack, then sizes, maximises and runs it modally.
 */
#include "gui/report/report_preview.h"

#include "common/error.h"
#include "common/utf8_path.h"
#include "gui/shell/desktop_dialogs.h"
#include "report/paint/report_layout.h"
#include "report/paint/report_paint.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace tcerj::report {

ReportPreviewDialog::ReportPreviewDialog(Report report, Table table, QWidget* parent,
                                         PreviewOptions options)
    : QDialog(parent), report_(std::move(report)), table_(std::move(table)),
      options_(std::move(options)), printer_(QPrinter::HighResolution) {
    setWindowTitle(QString::fromStdString(report_.title));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    // The layout is set before the preview widget is created, so the widget renders on the
    // report's paper from the start.
    printer_.setPageLayout(pageLayoutOf(report_.page));
    printer_.setDocName(QString::fromStdString(report_.title));

    preview_ = new QPrintPreviewWidget(&printer_, this);
    // paintRequested fires on every re-render. previewChanged then refreshes the "Página x de y"
    // label.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            &ReportPreviewDialog::paintRequested);
    connect(preview_, &QPrintPreviewWidget::previewChanged, this,
            &ReportPreviewDialog::updatePageLabel);

    auto* bar = new QToolBar(this);
    bar->addAction(tr("Imprimir"), this, &ReportPreviewDialog::print);
    bar->addAction(tr("Salvar PDF"), this, &ReportPreviewDialog::saveAsPdf);
    bar->addSeparator();
    // QPrintPreviewWidget counts pages from 1.
    bar->addAction(tr("Primeira"), preview_, [this] { preview_->setCurrentPage(1); });
    bar->addAction(tr("Anterior"), preview_,
                   [this] { preview_->setCurrentPage(preview_->currentPage() - 1); });
    bar->addAction(tr("Próxima"), preview_,
                   [this] { preview_->setCurrentPage(preview_->currentPage() + 1); });
    bar->addAction(tr("Última"), preview_,
                   [this] { preview_->setCurrentPage(preview_->pageCount()); });
    bar->addSeparator();
    bar->addAction(tr("Reduzir"), preview_, [this] { preview_->zoomOut(); });
    bar->addAction(tr("Ampliar"), preview_, [this] { preview_->zoomIn(); });
    bar->addAction(tr("100%"), preview_, [this] { preview_->setZoomFactor(1.0); });
    bar->addAction(tr("Largura da página"), preview_, [this] { preview_->fitToWidth(); });
    bar->addAction(tr("Página inteira"), preview_, [this] { preview_->fitInView(); });
    bar->addSeparator();
    pageLabel_ = new QLabel(this);
    bar->addWidget(pageLabel_);
    bar->addSeparator();
    bar->addAction(tr("Fechar"), this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(preview_);

    // CustomZoom at factor 1.0 opens the pages at 100 % rather than fitted to the window.
    preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    preview_->setZoomFactor(1.0);
}

int ReportPreviewDialog::pageCount() const {
    return preview_->pageCount();
}

void ReportPreviewDialog::paintRequested(QPrinter* printer) {
    // This runs inside Qt's signal delivery, which exceptions must not cross, so the error is
    // shown and the preview stays open.
    try {
        printReport(report_, table_, *printer);
    } catch (const std::exception& e) {
        showError(e.what());
    }
}

void ReportPreviewDialog::printTo(QPrinter& printer) {
    printReport(report_, table_, printer);
}

void ReportPreviewDialog::saveTo(const std::filesystem::path& pdf) {
    writeReportPdf(pdf, report_, table_);
}

void ReportPreviewDialog::print() {
    // With no printer installed, the print dialog is not opened and the user is pointed to "Salvar
    // PDF".
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        showError("Nenhuma impressora instalada. Use \"Salvar PDF\" para gravar o relatório.");
        return;
    }
    // A separate printer gets the report's layout, so choices made in the print dialog leave the
    // preview's printer as it was.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayoutOf(report_.page));
    printer.setDocName(QString::fromStdString(report_.title));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        printTo(printer);
    } catch (const std::exception& e) {
        showError(e.what());
    }
}

void ReportPreviewDialog::saveAsPdf() {
    // The caller's name or path is used when given; otherwise the report's title plus ".pdf".
    const QString proposed = options_.pdfFile.isEmpty()
                                 ? QString::fromStdString(report_.title) + QStringLiteral(".pdf")
                                 : options_.pdfFile;
    const QString filter = tr("Arquivo PDF (*.pdf)");
    QString file;
    if (options_.dialogs) {
        // A cancelled choice returns no value and becomes an empty string, the same as a cancelled
        // QFileDialog, so both stop at the empty check.
        file = options_.dialogs->chooseSaveFile(this, proposed, filter).value_or(QString());
    } else {
        file = QFileDialog::getSaveFileName(this, tr("Salvar relatório em PDF"), proposed, filter);
    }
    if (file.isEmpty())
        return;
    // The suffix check ignores case: "relatorio" becomes "relatorio.pdf", while "R.PDF" is kept as
    // is.
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    // The name goes through UTF-8 into the path, so folder names with accents are kept.
    const auto pdf = pathFromUtf8(file.toStdString());
    try {
        saveTo(pdf);
    } catch (const std::exception& e) {
        showError(e.what());
        // A failed write returns before the saved message.
        return;
    }
    const std::string saved = pdfSavedText(pdf);
    if (options_.dialogs)
        options_.dialogs->show({"Atenção", saved, MessageIcon::Information});
    else
        QMessageBox::information(this, tr("Atenção"), QString::fromStdString(saved));
}

void ReportPreviewDialog::sizeForReading() {
    QScreen* screen = this->screen();
    // Without a screen, a 1024x768 area is assumed.
    const QRect available =
        screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Nine tenths of the screen: a page at 100 % shows its width on a laptop screen.
    const QSize size(available.width() * 9 / 10, available.height() * 9 / 10);
    resize(size);
    // The window is centred in the available area by subtracting half its size from the area's
    // centre.
    move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

void ReportPreviewDialog::updatePageLabel() {
    pageLabel_->setText(
        tr("Página %1 de %2").arg(preview_->currentPage()).arg(preview_->pageCount()));
}

void ReportPreviewDialog::showError(const std::string& message) {
    QMessageBox::warning(this, tr("Atenção"), QString::fromStdString(message));
}

void showReportPreview(QWidget* parent, Report report, Table table, PreviewOptions options) {
    ReportPreviewDialog dialog(std::move(report), std::move(table), parent, std::move(options));
    // Sized before it is maximised, so a window manager that ignores the maximised state
    // still opens it readable.
    dialog.sizeForReading();
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

std::string pdfSavedText(const std::filesystem::path& pdf) {
    std::error_code ec;
    const auto full = std::filesystem::absolute(pdf, ec);
    // If absolute() fails, the path is reported as it was given. A carriage return separates the
    // heading from the path.
    return "Relatório salvo em:\r" + pathToUtf8(ec ? pdf : full);
}

} // namespace tcerj::report
