// Text crossing between the core (UTF-8 std::string) and Qt, and the "\r" line breaks the
// core's messages carry for the boxes.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tcerj::gui {

inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string ss(const QString& text) {
    return text.toStdString();
}
// "\r" and "\r\n" become "\n", as a message box lays them out.
QString messageText(std::string_view text);

} // namespace tcerj::gui
