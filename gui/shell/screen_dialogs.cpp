/*
 * Implements the desktop's dialogs with Qt: message boxes with Portuguese button captions,
 * parented to the active window or the given parent, the platform's folder and file choosers, and
 * the lookup windows. Every chooser and lookup returns std::nullopt when the person cancels, so
 * callers test the optional rather than an empty string. pickCourtCode serves a request either
 * with the court item list over the request's rows or with the code pick dialog.
 */
#include "gui/generation/lookup_dialogs.h"
#include "gui/relations/court_item_list_dialog.h"
#include "gui/shell/desktop_dialogs.h"
#include "gui/widgets/qt_text.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace tcerj::gui {
namespace {

QMessageBox::Icon iconOf(MessageIcon icon) {
    // Information, and any value not listed, falls through to the Information icon after the
    // switch.
    switch (icon) {
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Information:
        break;
    }
    return QMessageBox::Information;
}

} // namespace

void ScreenDialogs::show(const UserMessage& message) {
    // activeWindow is nullptr when no window of the application is active, and the box is then a
    // top-level window.
    QMessageBox box(iconOf(message.icon), qs(message.title), messageText(message.text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool ScreenDialogs::ask(const UserMessage& question, bool defaultAnswer) {
    QMessageBox box(QMessageBox::Question, qs(question.title), messageText(question.text),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    // The buttons are renamed here, so the answers read in Portuguese whether or not Qt's
    // translation was loaded.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Não"));
    // The default button is the one Enter picks.
    box.setDefaultButton(defaultAnswer ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

PendingEditsChoice ScreenDialogs::askSaveChanges(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Atenção"), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    parent != nullptr ? parent : QApplication::activeWindow());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Não"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
    // Cancel is both default and escape button, so Enter, Esc or closing the box all keep the form
    // open.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return PendingEditsChoice::Save;
    case QMessageBox::No:
        return PendingEditsChoice::Discard;
    // Any other result, a closed box included, is taken as Cancel.
    default:
        return PendingEditsChoice::Cancel;
    }
}

std::optional<QString> ScreenDialogs::chooseFolder(QWidget* parent, const QString& start) {
    const QString folder = QFileDialog::getExistingDirectory(parent, QString(), start);
    // QFileDialog gives an empty string when the chooser is cancelled; that becomes nullopt.
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

std::optional<QString> ScreenDialogs::chooseFile(QWidget* parent, const QString& start,
                                                 const QString& filter) {
    const QString file = QFileDialog::getOpenFileName(parent, QString(), start, filter);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

std::optional<QString> ScreenDialogs::chooseSaveFile(QWidget* parent, const QString& start,
                                                     const QString& filter) {
    const QString file = QFileDialog::getSaveFileName(parent, QString(), start, filter);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

std::optional<EntityRow> ScreenDialogs::pickEntity(QWidget* parent,
                                                   const std::vector<EntityRow>& rows) {
    EntityLookupDialog dialog(rows, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

std::optional<relations::CourtCode> ScreenDialogs::pickCourtCode(QWidget* parent,
                                                                 const CourtPickRequest& request) {
    // A court-items request lists its own rows as revenue items with a search box started from
    // initialSearch.
    if (request.courtItems) {
        // noRows lives for the whole branch, so the reference below stays valid when the request
        // has no rows.
        const std::vector<relations::CourtCode> noRows;
        const auto& rows = request.rows ? *request.rows : noRows;
        CourtItemListDialog dialog(relations::CourtItemList(relations::CourtItemKind::Revenue,
                                                            relations::CourtTable::fromRows(rows)),
                                   request.heading, true, request.initialSearch, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const auto code = dialog.chosenCode();
        // The dialog answers with a code only, so the first row with that codigo is returned as
        // the full CourtCode; no code, or a code not among the rows, gives nullopt.
        for (const auto& row : rows)
            if (code && row.codigo == *code)
                return row;
        return std::nullopt;
    }
    // The pick dialog gets these dialogs as well, so it can put its own questions through them.
    CourtCodePickDialog dialog(request, *this, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

std::optional<DestinationRow>
ScreenDialogs::pickDestination(QWidget* parent, const std::vector<DestinationRow>& rows) {
    DestinationLookupDialog dialog(rows, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

} // namespace tcerj::gui
