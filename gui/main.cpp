// tcerj-desktop: the desktop program. Options: --pasta-programa <pasta> (the folder of
// ZEPH.INI; else $TCERJ_PASTA_PROGRAMA, else the executable's folder) and "design" to open
// the generation form in developer mode.
#include "app/program_folder.h"
#include "app/session.h"
#include "gui/shell/desktop_application.h"
#include "gui/shell/desktop_dialogs.h"
#include "gui/shell/desktop_session.h"
#include "gui/shell/error_handler.h"
#include "gui/shell/main_window.h"

#include <QLocale>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    using namespace tcerj;
    using namespace tcerj::gui;
    DesktopApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TCE-RJ [versão 2015]"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    installQtTranslations(app);

    std::optional<std::string> folderOption;
    bool design = false;
    const QStringList args = QApplication::arguments();
    // Arguments are scanned from index 1. A --pasta-programa with no value after it is ignored,
    // and a later one overrides an earlier one.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--pasta-programa") && i + 1 < args.size())
            folderOption = args[++i].toStdString();
        else if (args[i] == QLatin1String("design"))
            design = true;
    }

    ScreenDialogs dialogs;
    std::optional<Session> opened;
    // The first callback reconnects the session only once it has been opened; the second ends the
    // event loop with code 1.
    ErrorHandler handler(dialogs, {[&opened] {
                                       if (opened)
                                           opened->reconnect();
                                   },
                                   [] { QCoreApplication::exit(1); }});
    ErrorHandler::install(&handler);

    try {
        // DatabaseNotFound gets its own titled error box, and any other failure goes to the
        // handler; both end the program with 1 before any window exists.
        opened.emplace(Session::open(ZephIni(resolveProgramFolder(folderOption))));
    } catch (const DatabaseNotFound& e) {
        dialogs.show({DatabaseNotFound::kTitle, e.what(), MessageIcon::Error});
        return 1;
    } catch (...) {
        handler.handle(std::current_exception());
        return 1;
    }
    for (const auto& note : opened->openingNotes())
        dialogs.show({"Atenção", note, MessageIcon::Information});

    DesktopSession session;
    // Points into the optional, which lives until main returns, so it outlives the window.
    session.session = &*opened;
    session.dialogs = &dialogs;
    session.developerMode = design;
    MainWindow window(session);
    window.showMaximized();
    const int code = QApplication::exec();
    // Uninstalled before the handler and the session go out of scope.
    ErrorHandler::install(nullptr);
    return code;
}
