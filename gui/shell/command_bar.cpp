/*
 * Builds a side bar of collapsible command groups. Each group is a checkable header button over a
 * hidden body of command buttons, placed above the trailing stretch and label. addCommand creates
 * a group on first use. Groups are kept by name in groups_ and in creation order in order_, and
 * commands are found by caption. A header toggle and a direct call both end in setGroupOpen, which
 * keeps the body's visibility, the arrow and the checked state in step.
 */
#include "gui/shell/command_bar.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace tcerj::gui {

CommandBar::CommandBar(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("CommandBar"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(222, 230, 242));
    setPalette(palette);
    layout_->setContentsMargins(4, 4, 4, 4);
    layout_->setSpacing(2);
    // The stretch and the label are added first and stay the last two layout items. addGroup
    // inserts above them.
    layout_->addStretch();
    auto* maker = new QLabel(QStringLiteral("<b>Quorvane</b><br>Sistemas para a Administração "
                                            "Pública"),
                             this);
    maker->setObjectName(QStringLiteral("CommandBarMaker"));
    maker->setAlignment(Qt::AlignCenter);
    layout_->addWidget(maker);
    setMinimumWidth(220);
}

void CommandBar::addGroup(const QString& group) {
    Group g;
    g.header = new QToolButton(this);
    g.header->setObjectName(QStringLiteral("Grupo ") + group);
    g.header->setText(group);
    g.header->setCheckable(true);
    g.header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    g.header->setArrowType(Qt::RightArrow);
    g.header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont bold = g.header->font();
    bold.setBold(true);
    g.header->setFont(bold);
    g.body = new QWidget(this);
    g.layout = new QVBoxLayout(g.body);
    g.layout->setContentsMargins(12, 0, 0, 6);
    g.body->setVisible(false);
    // With two groups already present the count is 6, so the third header goes in at 4 and its
    // body at 5.
    const int at = layout_->count() - 2; // before the stretch and the maker's panel
    layout_->insertWidget(at, g.header);
    layout_->insertWidget(at + 1, g.body);
    connect(g.header, &QToolButton::toggled, this,
            [this, group](bool open) { setGroupOpen(group, open); });
    // order_ keeps creation order for groups() and openOnly(); groups_ is keyed by the visible
    // name.
    groups_[group] = g;
    order_.push_back(group);
}

QToolButton* CommandBar::addCommand(const QString& group, const QString& caption, const QIcon& icon,
                                    std::function<void()> action) {
    if (!groups_.contains(group))
        addGroup(group);
    auto& g = groups_[group];
    auto* button = new QToolButton(g.body);
    button->setObjectName(caption);
    button->setText(caption);
    button->setIcon(icon);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A command with no action is shown disabled with a tooltip instead of being connected.
    if (action)
        connect(button, &QToolButton::clicked, this, [action] { action(); });
    else {
        button->setEnabled(false);
        button->setToolTip(QStringLiteral("Disponível numa próxima versão."));
    }
    g.layout->addWidget(button);
    // Captions key the lookup, so command() returns the last button added under a given caption.
    commands_[caption] = button;
    return button;
}

void CommandBar::setGroupOpen(const QString& group, bool open) {
    auto it = groups_.find(group);
    if (it == groups_.end())
        return;
    auto& g = it->second;
    g.body->setVisible(open);
    g.header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    // The checked state is set under a signal blocker, and only when it differs. A call from
    // toggled then does not re-enter, and a direct call does not emit toggled.
    if (g.header->isChecked() != open) {
        const QSignalBlocker block(g.header);
        g.header->setChecked(open);
    }
}

bool CommandBar::isGroupOpen(const QString& group) const {
    auto it = groups_.find(group);
    // An unknown group counts as closed.
    return it != groups_.end() && it->second.header->isChecked();
}

QStringList CommandBar::groups() const {
    return order_;
}

QToolButton* CommandBar::command(const QString& caption) const {
    auto it = commands_.find(caption);
    return it == commands_.end() ? nullptr : it->second;
}

void CommandBar::openOnly(const QString& group) {
    // Every group except the named one is closed, and a name not in the bar closes them all.
    for (const auto& name : order_)
        setGroupOpen(name, name == group);
}

} // namespace tcerj::gui
