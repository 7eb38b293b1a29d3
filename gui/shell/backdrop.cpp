/*
 * Runs a modal dialog over a semi-transparent grey backdrop that covers the work area. A file-wide
 * table of five levels lets nested dialogs stack their backdrops. Once the backdrop is shown, a
 * timer runs the real dialog, and the dialog's result and "tag" property become the backdrop's.
 */
#include "gui/shell/backdrop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <array>

namespace tcerj::gui {
namespace {

std::array<bool, kBackdropLevels> g_levels{};

} // namespace

int BackdropLevels::acquire() {
    for (int i = 0; i < kBackdropLevels; ++i)
        if (!g_levels[static_cast<std::size_t>(i)]) {
            g_levels[static_cast<std::size_t>(i)] = true;
            return i;
        }
    return -1;
}

void BackdropLevels::release(int level) {
    if (level >= 0 && level < kBackdropLevels)
        g_levels[static_cast<std::size_t>(level)] = false;
}

int BackdropLevels::inUse() {
    int n = 0;
    for (bool used : g_levels)
        n += used ? 1 : 0;
    return n;
}

Backdrop::Backdrop(int level, QDialog* dialog) : level_(level), dialog_(dialog) {
    setObjectName(QStringLiteral("Backdrop%1").arg(level + 1));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(83, 83, 83));
    setPalette(palette);
    setWindowOpacity(200.0 / 255.0);
    // The work area; the whole screen when it cannot be read.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setGeometry(area.isValid() ? area : screen->geometry());
    }
}

void Backdrop::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // started_ stops a later show event from running the dialog a second time.
    if (started_)
        return;
    started_ = true;
    // The dialog comes once the backdrop is on screen.
    QTimer::singleShot(delayMs(level_), this, [this] { runDialog(); });
}

void Backdrop::runDialog() {
    int result = 0;
    try {
        result = dialog_->exec();
    } catch (...) {
        // On an exception the backdrop is closed first so its exec can return, then the exception
        // is rethrown.
        done(0);
        throw;
    }
    setProperty("tag", dialog_->property("tag"));
    done(result);
}

int showOverBackdrop(QDialog* dialog) {
    const int level = BackdropLevels::acquire();
    if (level < 0)
        return 0;
    // The destructor frees the level on return or on an exception.
    struct Release {
        int level;
        ~Release() { BackdropLevels::release(level); }
    } release{level};
    Backdrop backdrop(level, dialog);
    return backdrop.exec();
}

} // namespace tcerj::gui
