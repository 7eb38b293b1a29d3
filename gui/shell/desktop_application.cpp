#include "gui/shell/desktop_application.h"

#include "gui/shell/error_handler.h"

namespace tcerj::gui {

DesktopApplication::DesktopApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool DesktopApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (ErrorHandler* handler = ErrorHandler::installed())
            handler->handle(std::current_exception());
        return false;
    }
}

} // namespace tcerj::gui
