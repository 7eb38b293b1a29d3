// First pass of printing: breaks a report into pages. Nothing is drawn here. Pages are laid
// out at one fixed resolution whatever the device, so the preview, the printer and the PDF
// file break lines and pages at the same places.
#pragma once

#include "report/report_model.h"

#include <QByteArray>
#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

namespace tcerj::report {

inline constexpr int kLayoutDpi = 1200;

// One line of text, a rule, a box or a picture, in pixels of kLayoutDpi from the top-left
// corner of the printable area.
struct PlacedItem {
    Element::Kind kind = Element::Kind::Text;
    QRectF rect;
    QString text; // one line; may hold the page-count marker
    QFont font;
    Align align = Align::Left;
    QByteArray image;
    qreal pen = 0;
};

struct LaidOutPage {
    std::vector<PlacedItem> items;
};

QPageLayout pageLayoutOf(const PageSetup& setup);
// Sized in pixels of kLayoutDpi.
QFont fontOf(const Font& font);

// Lays out page after page, handing each finished page to the sink: only the page being laid
// out is held, whatever the page count. Answers the number of pages.
using PageSink = std::function<void(LaidOutPage&&)>;
int layoutReport(const Report& report, const Table& table, const PageSink& onPage);

// Every page at once (a preview of a few pages, tests).
std::vector<LaidOutPage> layoutReport(const Report& report, const Table& table);

// A first pass that keeps nothing: the "of m" a page prints before the rest is laid out.
int countPages(const Report& report, const Table& table);

} // namespace tcerj::report
