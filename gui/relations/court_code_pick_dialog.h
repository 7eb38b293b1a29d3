// The pick lists of the court's codes: "SIGFIS - Elenco de Contas TCE - RJ" for the chart of
// accounts (with a search and the analytic-only box) and "SIGFIS - Fonte de Recurso" for the
// resource sources. Enter, a double-click or "&OK" chooses the current row.
#pragma once

#include "common/user_dialogs.h"
#include "relations/court_pick_filter.h"
#include "relations/court_table.h"

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QSortFilterProxyModel;

namespace Ui {
class CourtCodePickDialog;
}

namespace tcerj::gui {

struct CourtPickRequest {
    QString caption;
    QString heading;
    QString codeTitle = QStringLiteral("CONTAS");
    QString descriptionTitle = QStringLiteral("DESCRIÇÃO");
    // The court table's rows of the year, by code.
    const std::vector<relations::CourtCode>* rows = nullptr;
    // The chart's list: a search box, the analytic-only box and synthetic accounts refused.
    bool chartOfAccounts = false;
    // The court's revenue item table instead: its own list, opened already searched for
    // initialSearch.
    bool courtItems = false;
    QString initialSearch;
    // Shown instead of the list when the table has no row of the year.
    QString emptyText;
};

class CourtCodePickDialog : public QDialog {
    Q_OBJECT
public:
    CourtCodePickDialog(const CourtPickRequest& request, UserDialogs& dialogs,
                        QWidget* parent = nullptr);
    ~CourtCodePickDialog() override;

    std::optional<relations::CourtCode> chosen() const;
    void setSearch(const QString& text);
    void setAnalyticOnly(bool on);
    int shownCount() const;
    // Chooses the current row: refused (with the message) for a synthetic account of the
    // chart; accepts the dialog otherwise.
    void choose();
    // Makes the n-th shown row current.
    void selectShown(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFilter();

    std::unique_ptr<Ui::CourtCodePickDialog> ui_;
    CourtPickRequest request_;
    UserDialogs& dialogs_;
    QSortFilterProxyModel* proxy_ = nullptr;
    relations::CourtPickFilter filter_;
    std::optional<relations::CourtCode> chosen_;
};

} // namespace tcerj::gui
