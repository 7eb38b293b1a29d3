// Everything the desktop asks the person at the screen: message boxes, the folder and file
// choosers and the two lookups of the generation form. The windows call this interface
// instead of opening boxes themselves, so the tests answer for the user.
#pragma once

#include "common/user_dialogs.h"
#include "gui/relations/court_code_pick_dialog.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tcerj::gui {

// A row of TABEMPRESA as the entity lookup shows it.
struct EntityRow {
    std::string empresa;
    std::string nome;
    std::string codaudesp;
    std::string nomeAutorid;
    std::string cpfAutorid;
};

// A row of DESTINO as the destination lookup shows it.
struct DestinationRow {
    std::string cod;
    std::string desti;
    std::string empresa;
};

// The answer to "save the changes?" when a form with pending edits closes.
enum class PendingEditsChoice { Save, Discard, Cancel };

class DesktopDialogs : public UserDialogs {
public:
    // Sim (save), Não (discard) or Cancelar (keep the form open).
    virtual PendingEditsChoice askSaveChanges(QWidget* parent, const QString& text) = 0;
    virtual std::optional<QString> chooseFolder(QWidget* parent, const QString& start) = 0;
    // filter as QFileDialog takes it: "Aplicativos (*.exe)"
    virtual std::optional<QString> chooseFile(QWidget* parent, const QString& start,
                                              const QString& filter) = 0;
    // A file to write: `start` proposes the folder and the name.
    virtual std::optional<QString> chooseSaveFile(QWidget* parent, const QString& start,
                                                  const QString& filter) = 0;
    virtual std::optional<EntityRow> pickEntity(QWidget* parent,
                                                const std::vector<EntityRow>& rows) = 0;
    virtual std::optional<relations::CourtCode> pickCourtCode(QWidget* parent,
                                                              const CourtPickRequest& request) = 0;
    virtual std::optional<DestinationRow>
    pickDestination(QWidget* parent, const std::vector<DestinationRow>& rows) = 0;
};

// The real thing: message boxes over the active window, the platform's choosers and the
// lookup windows.
class ScreenDialogs : public DesktopDialogs {
public:
    void show(const UserMessage& message) override;
    bool ask(const UserMessage& question, bool defaultAnswer) override;
    PendingEditsChoice askSaveChanges(QWidget* parent, const QString& text) override;
    std::optional<QString> chooseFolder(QWidget* parent, const QString& start) override;
    std::optional<QString> chooseFile(QWidget* parent, const QString& start,
                                      const QString& filter) override;
    std::optional<QString> chooseSaveFile(QWidget* parent, const QString& start,
                                          const QString& filter) override;
    std::optional<EntityRow> pickEntity(QWidget* parent,
                                        const std::vector<EntityRow>& rows) override;
    std::optional<relations::CourtCode> pickCourtCode(QWidget* parent,
                                                      const CourtPickRequest& request) override;
    std::optional<DestinationRow> pickDestination(QWidget* parent,
                                                  const std::vector<DestinationRow>& rows) override;
};

} // namespace tcerj::gui
