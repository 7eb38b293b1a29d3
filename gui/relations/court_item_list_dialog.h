// "SIGFIS - Especificação Receita" / "Despesa": the court's revenue or expense items of the
// year, searched as they are typed and printed as shown. In pick mode (the revenue
// relationship's F2) Enter or a double-click chooses the current item.
#pragma once

#include "relations/court_item_list.h"
#include "report/report_model.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QAbstractTableModel;

namespace Ui {
class CourtItemListDialog;
}

namespace tcerj::gui {

class CourtItemListDialog : public QDialog {
    Q_OBJECT
public:
    // title: the heading ("ITENS DE RECEITA TCE - RJ", or the revenue row in pick mode).
    CourtItemListDialog(relations::CourtItemList list, const QString& title, bool pick,
                        const QString& search = {}, QWidget* parent = nullptr);
    ~CourtItemListDialog() override;

    const relations::CourtItemList& list() const { return list_; }
    void setSearch(const QString& text);
    void selectShown(int row);
    std::optional<std::string> chosenCode() const;
    // "Imprimir": the rows shown; previewed on screen unless a test replaces it.
    void print();
    std::function<void(report::Report, report::Table)> preview;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    std::unique_ptr<Ui::CourtItemListDialog> ui_;
    relations::CourtItemList list_;
    bool pick_;
    QAbstractTableModel* rows_ = nullptr;
};

} // namespace tcerj::gui
