// The list of generated files: "Arquivo", "Tipo de Arquivo", "Registros", "Data",
// "Tamanho", "Status" and "Mês", with the state image in the first column and a light red
// row for a file written with errors. A run of every month keeps each month's files, one
// month after the other; the run reports a file by its place in its own month's list.
#pragma once

#include "sigfis/run_state.h"

#include <QAbstractTableModel>
#include <vector>

namespace tcerj::gui {

struct MonthFile {
    int month = 0;
    sigfis::FileEntry entry;
    bool cancelled = false; // the run was cancelled during this file's month
};

class GeneratedFilesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Arquivo, Tipo, Registros, Data, Tamanho, Status, Mes, ColumnCount };

    explicit GeneratedFilesModel(QObject* parent = nullptr);

    void clear();
    // The files that follow belong to this month; the earlier months' stay listed.
    void startMonth(int month);
    // `index` is the place in the current month's list; answers the row it took.
    int add(std::size_t index, const sigfis::FileEntry& entry);
    void update(std::size_t index, const sigfis::FileEntry& entry);
    void remove(std::size_t index);
    // Every month's list at once, as the finished run gives them.
    void setMonths(std::vector<MonthFile> files);
    const std::vector<MonthFile>& files() const { return files_; }
    // The entries alone, in list order.
    std::vector<sigfis::FileEntry> entries() const;
    const MonthFile& at(int row) const { return files_[static_cast<std::size_t>(row)]; }

    // "... COM ERROS!" in the status column.
    static bool paintedAsError(const sigfis::FileEntry& entry);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<MonthFile> files_;
    std::size_t monthStart_ = 0; // where the current month's list begins
    int month_ = 0;
};

} // namespace tcerj::gui
