#include "gui/report/report_preview.h"

#include "common/error.h"
#include "common/utf8_path.h"
#include "report/paint/report_layout.h"
#include "report/paint/report_paint.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QToolBar>
#include <QVBoxLayout>

namespace tcerj::report {

ReportPreviewDialog::ReportPreviewDialog(Report report, Table table, QWidget* parent)
    : QDialog(parent), report_(std::move(report)), table_(std::move(table)),
      printer_(QPrinter::HighResolution) {
    setWindowTitle(QString::fromStdString(report_.title));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    printer_.setPageLayout(pageLayoutOf(report_.page));
    printer_.setDocName(QString::fromStdString(report_.title));

    preview_ = new QPrintPreviewWidget(&printer_, this);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            &ReportPreviewDialog::paintRequested);
    connect(preview_, &QPrintPreviewWidget::previewChanged, this,
            &ReportPreviewDialog::updatePageLabel);

    auto* bar = new QToolBar(this);
    bar->addAction(tr("Imprimir"), this, &ReportPreviewDialog::print);
    bar->addAction(tr("Salvar PDF"), this, &ReportPreviewDialog::saveAsPdf);
    bar->addSeparator();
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

    preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    preview_->setZoomFactor(1.0);
}

int ReportPreviewDialog::pageCount() const {
    return preview_->pageCount();
}

void ReportPreviewDialog::paintRequested(QPrinter* printer) {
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
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        showError("Nenhuma impressora instalada. Use \"Salvar PDF\" para gravar o relatório.");
        return;
    }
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
    QString file = QFileDialog::getSaveFileName(
        this, tr("Salvar relatório em PDF"),
        QString::fromStdString(report_.title) + QStringLiteral(".pdf"), tr("Arquivo PDF (*.pdf)"));
    if (file.isEmpty())
        return;
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    try {
        saveTo(pathFromUtf8(file.toStdString()));
    } catch (const std::exception& e) {
        showError(e.what());
    }
}

void ReportPreviewDialog::updatePageLabel() {
    pageLabel_->setText(
        tr("Página %1 de %2").arg(preview_->currentPage()).arg(preview_->pageCount()));
}

void ReportPreviewDialog::showError(const std::string& message) {
    QMessageBox::warning(this, tr("Atenção"), QString::fromStdString(message));
}

void showReportPreview(QWidget* parent, Report report, Table table) {
    ReportPreviewDialog dialog(std::move(report), std::move(table), parent);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

} // namespace tcerj::report
