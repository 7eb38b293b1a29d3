// The two tree pick lists of the annexes: "Pesquisa de Vínculos" (resource links) and the
// cost centres. Groups with their codes under them; every code node carries its own (group,
// code), and "&Confirmar" is enabled only while a code is chosen (a group stands for its
// first code), so the caller never receives a code the user did not see chosen.
#pragma once

#include "relations/lookup_tree.h"

#include <QDialog>
#include <filesystem>
#include <memory>
#include <optional>

class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class LookupTreeDialog;
}

namespace tcerj::db {
class Connection;
}

namespace tcerj::gui {

enum class LookupKind { ResourceLink, CostCentre };

class LookupTreeDialog : public QDialog {
    Q_OBJECT
public:
    // settingsFile: corfoco.ini for the cost centres' "Sempre Filtrar pela Ficha" (read on
    // opening, written on closing); unused for the resource links.
    LookupTreeDialog(LookupKind kind, db::Connection& connection,
                     std::filesystem::path settingsFile = {}, QWidget* parent = nullptr);
    ~LookupTreeDialog() override;

    std::optional<relations::LookupKey> chosen() const;
    const relations::LookupTree& tree() const { return tree_; }
    QTreeWidget* treeWidget() const;
    void setSearchText(const QString& text);
    void setCategoryText(const QString& text);
    void setOptionTicked(bool ticked);
    bool optionTicked() const;
    bool canConfirm() const;
    // "&Pesquisar"
    void search();
    // Makes the node of (group index, code index) current; no code index: the group node.
    void selectNode(std::size_t group, std::optional<std::size_t> code = std::nullopt);
    void confirm();

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild(const std::vector<relations::LookupRow>& rows);
    void currentChanged(QTreeWidgetItem* item);

    std::unique_ptr<Ui::LookupTreeDialog> ui_;
    LookupKind kind_;
    db::Connection& connection_;
    std::filesystem::path settingsFile_;
    relations::LookupTree tree_;
    std::optional<relations::LookupKey> chosen_;
};

} // namespace tcerj::gui
