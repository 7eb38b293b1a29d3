// Modal dialogs shown over a dimmed, translucent backdrop that covers the work area. The
// backdrops stack: a dialog opened from a dialog takes the next level, up to five.
#pragma once

#include <QDialog>

namespace tcerj::gui {

inline constexpr int kBackdropLevels = 5;

// Which levels are taken. A level is held from the backdrop's creation to its end.
class BackdropLevels {
public:
    // The first free level (0-based), or -1 when all five are taken.
    static int acquire();
    static void release(int level);
    static int inUse();
};

class Backdrop : public QDialog {
    Q_OBJECT
public:
    Backdrop(int level, QDialog* dialog);
    int level() const { return level_; }
    // 100 ms for the first three levels, 50 ms for the fourth and fifth.
    static int delayMs(int level) { return level < 3 ? 100 : 50; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void runDialog();
    int level_;
    QDialog* dialog_;
    bool started_ = false;
};

// Shows the dialog modally over the next free backdrop and answers its result; 0 without
// showing anything when five backdrops are already up. The caller keeps the dialog.
int showOverBackdrop(QDialog* dialog);

} // namespace tcerj::gui
