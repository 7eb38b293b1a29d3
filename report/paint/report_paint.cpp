/*
 * Draws laid-out pages onto a paged device and writes reports to PDF. printReport sets the page
 * layout and counts the pages first. It then opens a QPainter, and layoutReport hands each page to
 * a PagePainter, which scales layout pixels to the device and draws the page's items. drawItem
 * picks the drawing for each item by its kind and puts the page count into text. writeReportPdf
 * prints into a QPdfWriter on an AtomicFile's temporary path and commits only a non-empty file.
 */
#include "report/paint/report_paint.h"

#include "common/atomic_file.h"
#include "common/error.h"
#include "common/utf8_path.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <system_error>

namespace tcerj::report {

namespace {

// Left breaks out to share the final return with any value outside the enum.
Qt::Alignment alignmentOf(Align align) {
    switch (align) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

void drawImage(QPainter& painter, const PlacedItem& item) {
    const QImage picture = QImage::fromData(item.image);
    if (picture.isNull())
        return; // an unreadable picture leaves its place blank rather than stop the print
    // Fits the picture in the rect with its proportions kept: a 400×200 picture in a 1000×300 rect
    // becomes 600×300.
    const QSizeF size = QSizeF(picture.size()).scaled(item.rect.size(), Qt::KeepAspectRatio);
    qreal x = item.rect.left();
    // The spare width gives the offset: in that example 400 is free, so Center moves x by 200 and
    // Right by 400; the top always stays at the rect's top.
    if (item.align == Align::Center)
        x += (item.rect.width() - size.width()) / 2;
    else if (item.align == Align::Right)
        x += item.rect.width() - size.width();
    painter.drawImage(QRectF(QPointF(x, item.rect.top()), size), picture);
}

void drawItem(QPainter& painter, const PlacedItem& item, const QString& pageCount) {
    switch (item.kind) {
    case Element::Kind::Text: {
        QString text = item.text;
        // Every page-count marker in the line becomes the total, so each page prints the same m.
        text.replace(QChar(0xE000), pageCount);
        painter.setFont(item.font);
        // TextDontClip lets a line wider than its rect print in full.
        painter.drawText(
            item.rect,
            Qt::AlignTop | alignmentOf(item.align) | Qt::TextSingleLine | Qt::TextDontClip, text);
        break;
    }
    case Element::Kind::Line:
        painter.setPen(QPen(Qt::black, item.pen));
        // Drawn corner to corner, so a rect with no height gives a horizontal rule.
        painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
        break;
    case Element::Kind::Box:
        painter.setPen(QPen(Qt::black, item.pen));
        // With no brush a box is only an outline, and items under it stay visible.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(item.rect);
        break;
    case Element::Kind::Image:
        drawImage(painter, item);
        break;
    }
}

// Draws pages one by one as they come, the page count known beforehand.
class PagePainter {
public:
    PagePainter(QPainter& painter, QPagedPaintDevice& device, int pageCount)
        : painter_(painter), device_(device), pageCount_(QString::number(pageCount)) {
        // Maps layout pixels to device pixels: at 600 dpi the factor is 600/1200 = 0.5, so an item
        // 1200 pixels wide prints one inch wide. save() lets the destructor undo the scale.
        painter_.save();
        painter_.scale(device.logicalDpiX() / static_cast<qreal>(kLayoutDpi),
                       device.logicalDpiY() / static_cast<qreal>(kLayoutDpi));
    }
    ~PagePainter() { painter_.restore(); }
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    void paint(const LaidOutPage& page) {
        // The device already holds its first page, so newPage is called only before the second and
        // later pages.
        if (painted_ > 0)
            device_.newPage();
        ++painted_;
        // Each page starts with a plain black pen, whatever pen the last line or box on the
        // previous page left.
        painter_.setPen(Qt::black);
        for (const auto& item : page.items)
            drawItem(painter_, item, pageCount_);
    }

private:
    QPainter& painter_;
    QPagedPaintDevice& device_;
    const QString pageCount_;
    int painted_ = 0;
};

} // namespace

void paintPages(const std::vector<LaidOutPage>& pages, QPainter& painter,
                QPagedPaintDevice& device) {
    PagePainter out(painter, device, static_cast<int>(pages.size()));
    for (const auto& page : pages)
        out.paint(page);
}

int printReport(const Report& report, const Table& table, QPagedPaintDevice& device) {
    device.setPageLayout(pageLayoutOf(report.page));
    // Two passes, so that a report of thousands of pages never holds more than one: the first
    // only counts ("page n of m" needs m), the second lays out and paints page by page.
    const int pageCount = countPages(report, table);
    QPainter painter;
    // A device that won't accept the painter ends the print with a UserError naming the report.
    if (!painter.begin(&device))
        throw UserError("Não foi possível iniciar a impressão do relatório \"" + report.title +
                        "\".");
    {
        // The scope destroys PagePainter, restoring the painter, before end() closes the device.
        PagePainter out(painter, device, pageCount);
        layoutReport(report, table, [&out](LaidOutPage&& page) { out.paint(page); });
    }
    painter.end();
    return pageCount;
}

void writeReportPdf(const std::filesystem::path& file, const Report& report, const Table& table) {
    // Converted once, so every message names the caller's file and not the temporary one.
    const std::string shown = pathToUtf8(file);
    auto failed = [&](const std::string& why) {
        return UserError("Não foi possível gravar o arquivo PDF \"" + shown + "\": " + why);
    };
    AtomicFile pdf(file);
    if (pdf.error())
        throw failed("a pasta não existe ou não aceita gravação.");
    {
        QPdfWriter writer(QString::fromStdString(pathToUtf8(pdf.temporaryPath())));
        writer.setTitle(QString::fromStdString(report.title));
        writer.setCreator(QStringLiteral("TCERJ - SIGFIS"));
        writer.setResolution(600);
        try {
            printReport(report, table, writer);
        } catch (const UserError&) {
            throw failed("a pasta não existe ou não aceita gravação.");
        }
    }
    std::error_code ec;
    // On error file_size sets ec and returns a nonzero value, so both tests are needed; a zero
    // size means nothing was written.
    if (std::filesystem::file_size(pdf.temporaryPath(), ec) == 0 || ec)
        throw failed("o arquivo não foi escrito.");
    if (!pdf.commit())
        throw failed(pdf.error().message());
}

} // namespace tcerj::report
