/*
 * Catches whatever escapes Qt's event delivery and hands it to the installed ErrorHandler, and
 * loads Qt's own Brazilian Portuguese texts into the application.
 */
#include "gui/shell/desktop_application.h"

#include "gui/shell/error_handler.h"

#include <QTranslator>

namespace tcerj::gui {

DesktopApplication::DesktopApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool DesktopApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (ErrorHandler* handler = ErrorHandler::installed())
            handler->handle(std::current_exception());
        // False tells Qt the event went unhandled, and the exception goes no further than here.
        return false;
    }
}

QTranslator* installQtTranslations(QCoreApplication& app, const QString& folder) {
    auto* translator = new QTranslator(&app);
    // On a failed load or install the translator is deleted, so nothing unused stays owned by the
    // application.
    if (!translator->load(QStringLiteral("qtbase_pt_BR"), folder) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace tcerj::gui
