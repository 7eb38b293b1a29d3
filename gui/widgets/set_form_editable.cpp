/*
 * Walks every descendant widget of a form and enables or disables it according to whether it
 * enters data or issues a command. Data-entry widgets also get their background repainted. Buttons
 * are split into confirm/cancel, tagged exceptions and the rest, and the optional command bar is
 * switched after the walk.
 */
#include "gui/widgets/set_form_editable.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace tcerj::gui {
namespace {

// A widget without a "tag" property yields 0, which matches neither tag constant.
int tagOf(const QWidget* w) {
    return w->property("tag").toInt();
}

void paintEntry(QWidget* w, bool enabled) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::Base, enabled ? QApplication::palette().color(QPalette::Base)
                                             : QColor(232, 232, 232));
    w->setPalette(palette);
}

bool isDataEntry(QWidget* w) {
    // Tested before QAbstractButton because a check box is also a button and would otherwise
    // follow the command-button rules.
    if (qobject_cast<QCheckBox*>(w))
        return true;
    if (qobject_cast<QAbstractButton*>(w))
        return false;
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
           qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w);
}

bool isConfirmOrCancel(const QWidget* w) {
    // Upper-cased first, so the object-name match ignores case.
    const QString name = w->objectName().toUpper();
    return name == QLatin1String("BTNOK") || name == QLatin1String("BTNCANCELAR");
}

} // namespace

void setFormEditable(QWidget* form, bool editable, QWidget* commands) {
    // A null form changes nothing, not even the command bar.
    if (form == nullptr)
        return;
    // findChildren is recursive, so controls inside nested containers are included.
    const auto children = form->findChildren<QWidget*>();
    for (QWidget* w : children) {
        // The line edit inside a combo box or spin box follows its owner.
        if (qobject_cast<QLineEdit*>(w) && (qobject_cast<QComboBox*>(w->parentWidget()) ||
                                            qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
            continue;
        if (isDataEntry(w)) {
            auto* line = qobject_cast<QLineEdit*>(w);
            // Only applies when going read-only; switching back to editable enables the masked
            // edit like any other entry.
            if (!editable && line && !line->inputMask().isEmpty() &&
                tagOf(w) == kTagKeepWhenReadOnly)
                continue;
            w->setEnabled(editable);
            paintEntry(w, editable);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // Check boxes never reach here; they were taken as data entries above.
            if (isConfirmOrCancel(button))
                button->setEnabled(editable);
            else if (editable && tagOf(button) == kTagKeepEnabledWhileEditing)
                button->setEnabled(true);
            else
                button->setEnabled(!editable);
        }
    }
    if (commands != nullptr)
        commands->setEnabled(!editable);
}

} // namespace tcerj::gui
