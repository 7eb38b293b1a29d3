// The error page's grid: the last month's log rows, filtered by status and by file and
// sorted by a title click. Columns: status icon, SEQ, TIPO, CHAVE (ID), ERRO, SOLUÇÃO.
#pragma once

#include "sigfis/error_log.h"

#include <QAbstractTableModel>
#include <string>
#include <vector>

namespace tcerj::gui {

enum class StatusFilter { Errors, Warnings, All };

class ErrorLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Icon, Seq, Tipo, Chave, Erro, Solucao, ColumnCount };
    // The grid shows this much of SOLUCAO; the memo shows it whole.
    static constexpr int kSolutionShown = 250;

    explicit ErrorLogModel(QObject* parent = nullptr);

    void setRows(std::vector<sigfis::ErrorRow> rows);
    void addRow(const sigfis::ErrorRow& row);
    void clear();

    // "Erros", "Advertências", "Erros e Advertências" or the empty item.
    void setStatusFilter(StatusFilter filter);
    // "TODOS" or a file name.
    void setFileFilter(const std::string& file);
    // The filter as the log's filter expression reads: "(STATUS = 'E') " and so on.
    std::string filterText() const;

    // The rows the filters let through, in the grid's order (what "Imprimir" prints).
    std::vector<sigfis::ErrorRow> visibleRows() const;
    const sigfis::ErrorRow& visibleRow(int row) const;
    // The full text of a cell, for the memo.
    QString fullText(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    void rebuild();
    bool passes(const sigfis::ErrorRow& row) const;

    std::vector<sigfis::ErrorRow> rows_;
    std::vector<std::size_t> visible_;
    StatusFilter status_ = StatusFilter::All;
    std::string file_ = "TODOS";
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

} // namespace tcerj::gui
