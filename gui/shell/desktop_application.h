// The application object: Qt delivers every event through notify(), so an error escaping
// any event handler or command is caught there and given to the application-wide handler.
#pragma once

#include <QApplication>
#include <QLibraryInfo>
#include <QString>

class QTranslator;

namespace tcerj::gui {

class DesktopApplication : public QApplication {
    Q_OBJECT
public:
    DesktopApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Qt's own Brazilian Portuguese texts (qtbase_pt_BR.qm: the file and folder dialogs, the
// fields' context menus, the standard buttons), so the program speaks one language. The
// translator belongs to the application; nullptr when the folder has no such file, and
// then Qt's texts stay in English.
QTranslator*
installQtTranslations(QCoreApplication& app,
                      const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

} // namespace tcerj::gui
