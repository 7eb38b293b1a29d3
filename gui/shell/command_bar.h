// The collapsible command bar: groups of buttons, each group opened or closed by its
// header. Commands whose windows are not in this version are shown disabled.
#pragma once

#include <QWidget>
#include <functional>
#include <map>

class QToolButton;
class QVBoxLayout;

namespace tcerj::gui {

class CommandBar : public QWidget {
    Q_OBJECT
public:
    explicit CommandBar(QWidget* parent = nullptr);

    void addGroup(const QString& group);
    // A command without an action is disabled.
    QToolButton* addCommand(const QString& group, const QString& caption, const QIcon& icon,
                            std::function<void()> action);
    void setGroupOpen(const QString& group, bool open);
    bool isGroupOpen(const QString& group) const;
    QStringList groups() const;
    QToolButton* command(const QString& caption) const;
    // Opens only this group.
    void openOnly(const QString& group);

private:
    struct Group {
        QToolButton* header = nullptr;
        QWidget* body = nullptr;
        QVBoxLayout* layout = nullptr;
    };
    QVBoxLayout* layout_;
    std::map<QString, Group> groups_;
    QStringList order_;
    std::map<QString, QToolButton*> commands_;
};

} // namespace tcerj::gui
