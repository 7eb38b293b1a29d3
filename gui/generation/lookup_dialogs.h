// "Pesquisa de Entidades" and "Pesquisa de Destinos da Entidade": a grid of rows to pick
// one from, "&Ok" (or a double-click) to accept, "&Voltar" to give up.
#pragma once

#include "gui/shell/desktop_dialogs.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class QTableWidget;

namespace tcerj::gui {

class LookupDialog : public QDialog {
    Q_OBJECT
public:
    LookupDialog(const QString& caption, const QStringList& titles,
                 const std::vector<QStringList>& rows, QWidget* parent);
    // The row under the cursor when accepted, -1 for none.
    int chosenRow() const;
    QTableWidget* grid() const { return grid_; }

private:
    QTableWidget* grid_;
};

class EntityLookupDialog : public LookupDialog {
    Q_OBJECT
public:
    EntityLookupDialog(const std::vector<EntityRow>& rows, QWidget* parent = nullptr);
    std::optional<EntityRow> chosen() const;

private:
    std::vector<EntityRow> rows_;
};

class DestinationLookupDialog : public LookupDialog {
    Q_OBJECT
public:
    DestinationLookupDialog(const std::vector<DestinationRow>& rows, QWidget* parent = nullptr);
    std::optional<DestinationRow> chosen() const;

private:
    std::vector<DestinationRow> rows_;
};

} // namespace tcerj::gui
