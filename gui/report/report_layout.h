// First pass of printing: breaks a report into pages for one paint device (its resolution
// decides the font metrics, hence where lines wrap and pages break). Nothing is drawn here.
#pragma once

#include "gui/report/report_model.h"

#include <QByteArray>
#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <vector>

class QPaintDevice;

namespace tcerj::report {

// One line of text, a rule, a box or a picture, in device pixels from the top-left corner
// of the printable area.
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
QFont fontOf(const Font& font);

// `area` is the printable area in the device's pixels.
std::vector<LaidOutPage> layoutReport(const Report& report, const Table& table,
                                      const QPaintDevice& device, QSizeF area);

} // namespace tcerj::report
