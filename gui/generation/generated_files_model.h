// The list of generated files: "Arquivo", "Tipo de Arquivo", "Registros", "Data",
// "Tamanho", "Status", with the state image in the first column and a light red row for a
// file written with errors.
#pragma once

#include "sigfis/run_state.h"

#include <QAbstractTableModel>
#include <vector>

namespace tcerj::gui {

class GeneratedFilesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GeneratedFilesModel(QObject* parent = nullptr);

    void clear();
    void add(std::size_t index, const sigfis::FileEntry& entry);
    void update(std::size_t index, const sigfis::FileEntry& entry);
    void remove(std::size_t index);
    const std::vector<sigfis::FileEntry>& entries() const { return entries_; }

    // "... COM ERROS!" in the status column.
    static bool paintedAsError(const sigfis::FileEntry& entry);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<sigfis::FileEntry> entries_;
};

} // namespace tcerj::gui
