// Switches a form between browsing and editing. Data-entry controls follow `editable` and
// are painted light grey while disabled; the confirm and cancel buttons ("BTNOK",
// "BTNCANCELAR") are enabled only while editing, every other button only while browsing
// (a button tagged 66 stays enabled while editing); a masked edit tagged 99 is left alone
// when the form becomes read-only. A form shown inside the main window also switches the
// main window's commands off while editing, so no other command starts mid-edit.
//
// Tags are the widget property "tag" (an int).
#pragma once

class QWidget;

namespace tcerj::gui {

inline constexpr int kTagKeepEnabledWhileEditing = 66;
inline constexpr int kTagKeepWhenReadOnly = 99;

// commands: the main window's command bar, or nullptr when the form is not its child.
void setFormEditable(QWidget* form, bool editable, QWidget* commands = nullptr);

} // namespace tcerj::gui
