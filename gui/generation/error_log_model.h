// The error page's grid: every row the last run logged, of every month it generated, with
// its month. Columns: status icon, month, SEQ, TIPO, CHAVE (ID), LOCAL (the record's line
// and field in the court file, when it has one), ERRO, SOLUÇÃO. The rows
// live in a plain table (ErrorLogRows); ErrorLogModel is the proxy the grid shows, which
// filters them by status, file, month and searched text and sorts them on a title click.
#pragma once

#include "gui/generation/generation_memory.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <string>
#include <vector>

namespace tcerj::gui {

enum class StatusFilter { Errors, Warnings, All };

// Keys compare as numbers when both are numbers ("11" before "103"), otherwise as text.
bool keyLess(const std::string& a, const std::string& b);

class ErrorLogRows : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Icon, Mes, Seq, Tipo, Chave, Local, Erro, Solucao, ColumnCount };
    // The grid shows this much of SOLUCAO; the tooltip and the detail pane show it whole.
    static constexpr int kSolutionShown = 250;

    explicit ErrorLogRows(QObject* parent = nullptr);

    void setRows(std::vector<LoggedError> rows);
    void addRow(const LoggedError& row);
    const std::vector<LoggedError>& rows() const { return rows_; }
    const LoggedError& at(int row) const { return rows_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The full text of a cell.
    static QString cellText(const LoggedError& row, int column);

private:
    std::vector<LoggedError> rows_;
};

class ErrorLogModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using Column = ErrorLogRows::Column;
    static constexpr Column Icon = ErrorLogRows::Icon;
    static constexpr Column Mes = ErrorLogRows::Mes;
    static constexpr Column Seq = ErrorLogRows::Seq;
    static constexpr Column Tipo = ErrorLogRows::Tipo;
    static constexpr Column Chave = ErrorLogRows::Chave;
    static constexpr Column Local = ErrorLogRows::Local;
    static constexpr Column Erro = ErrorLogRows::Erro;
    static constexpr Column Solucao = ErrorLogRows::Solucao;
    static constexpr Column ColumnCount = ErrorLogRows::ColumnCount;
    static constexpr int kSolutionShown = ErrorLogRows::kSolutionShown;

    explicit ErrorLogModel(QObject* parent = nullptr);

    // Rows of one month, or of no known month.
    void setRows(std::vector<sigfis::ErrorRow> rows, int month = 0);
    void setRows(std::vector<LoggedError> rows);
    void addRow(const sigfis::ErrorRow& row, int month = 0);
    void clear();
    const std::vector<LoggedError>& allRows() const { return rows_->rows(); }

    // "Erros", "Advertências", "Erros e Advertências" or the empty item.
    void setStatusFilter(StatusFilter filter);
    // "TODOS" or a file name.
    void setFileFilter(const std::string& file);
    // 0 for every month.
    void setMonthFilter(int month);
    // Rows holding this text (any case) in TIPO, CHAVE, ERRO or SOLUÇÃO; empty for all.
    void setSearchText(const QString& text);
    // All four at once, the rows filtered once.
    void setFilters(StatusFilter status, const std::string& file, int month, const QString& search);
    // The status and file filter as the log's filter expression reads: "(STATUS = 'E') "
    // and so on.
    std::string filterText() const;

    // The files and the months of the log, each once, in the order they first appear.
    std::vector<std::string> files() const;
    std::vector<int> months() const;

    // The rows the filters let through, in the grid's order (what "Imprimir" prints and
    // "Exportar CSV" writes).
    std::vector<sigfis::ErrorRow> visibleRows() const;
    std::vector<LoggedError> visibleEntries() const;
    const sigfis::ErrorRow& visibleRow(int row) const;
    // The full text of a cell.
    QString fullText(const QModelIndex& index) const;
    // The whole row of a cell, for the detail pane: file, key, error and solution in full.
    QString detailText(const QModelIndex& index) const;
    // The visible rows as CSV (RFC 4180, UTF-8): MES, SEQ, STATUS, TIPO, ID, ERRO, SOLUCAO.
    std::string csv() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void refilter();

    ErrorLogRows* rows_;
    StatusFilter status_ = StatusFilter::All;
    std::string file_ = "TODOS";
    int month_ = 0;
    QString search_;
};

// "03 - Março" for 3; empty for 0.
QString monthCaption(int month);

} // namespace tcerj::gui
