#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel placeholder(QStringLiteral("tcerj"));
    placeholder.show();
    return QApplication::exec();
}
