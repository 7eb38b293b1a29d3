/*
 * Draws small 16-pixel disc icons in code and maps generated-file states and error-grid statuses
 * onto them. The state text for known states comes from the sigfis layer; any other state falls
 * back to a fixed label and the default icon.
 */
#include "gui/widgets/state_icons.h"

#include "sigfis/generation_use_case.h"

#include <QPainter>
#include <QPixmap>

namespace tcerj::gui {
namespace {

// Outline is a darker shade of the fill; the mark is white, bold and centred.
QIcon disc(const QColor& fill, const QString& mark) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(fill.darker(140));
    p.setBrush(fill);
    p.drawEllipse(1, 1, 14, 14);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, mark);
    return QIcon(pixmap);
}

} // namespace

QIcon fileStateIcon(int state) {
    switch (state) {
    case 0:
        return disc(QColor(230, 170, 0), QStringLiteral("…"));
    case 1:
        return disc(QColor(40, 150, 60), QStringLiteral("✓"));
    case 2:
        return disc(QColor(200, 40, 40), QStringLiteral("!"));
    case 3:
        return disc(QColor(140, 140, 140), QStringLiteral("-"));
    // Any state outside 0 to 3, including 4 and negatives, gets this icon.
    default:
        return disc(QColor(60, 90, 170), QStringLiteral("x"));
    }
}

QString fileStateText(int state) {
    // Only 0 to 3 are cast to sigfis::FileState; other values never reach that cast.
    if (state >= 0 && state <= 3)
        return QString::fromStdString(sigfis::fileStateText(static_cast<sigfis::FileState>(state)));
    return QStringLiteral("Não Gerado");
}

QIcon errorStatusIcon(const std::string& status) {
    // Only exactly "A" gets the warning icon; anything else, including an empty string, gets the
    // error icon.
    if (status == "A")
        return disc(QColor(220, 180, 0), QStringLiteral("!"));
    return disc(QColor(200, 40, 40), QStringLiteral("x"));
}

} // namespace tcerj::gui
