// The application object: Qt delivers every event through notify(), so an error escaping
// any event handler or command is caught there and given to the application-wide handler.
#pragma once

#include <QApplication>

namespace tcerj::gui {

class DesktopApplication : public QApplication {
    Q_OBJECT
public:
    DesktopApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tcerj::gui
