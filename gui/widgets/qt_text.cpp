/*
 * Turns core UTF-8 message text into a QString with "\n" line breaks.
 */
#include "gui/widgets/qt_text.h"

namespace tcerj::gui {

QString messageText(std::string_view text) {
    QString out = qs(text);
    // Runs first so each "\r\n" pair gives one break, not two.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

} // namespace tcerj::gui
