// The colours of a relationship grid: the alternating rows, the selected cell and what each
// cell state paints. Each form has its own set; the core only says which state a cell is in.
#pragma once

#include "relations/code_relationship.h"

#include <QColor>
#include <map>
#include <optional>

namespace tcerj::gui {

struct CellColours {
    QColor background;
    QColor text = Qt::black;
};

struct GridColours {
    QColor oddRow;  // record numbers 1, 3, 5...
    QColor evenRow; // record numbers 2, 4, 6...
    QColor selected;
    std::map<relations::CellState, CellColours> states;

    // The cell's colours: its state's when it has one, the row's alternating colour else.
    CellColours cell(relations::CellState state, int recordNumber) const;
};

// Chart of accounts: empty orange, unknown red, synthetic court account salmon, and the
// whole row teal on a local synthetic account.
GridColours chartColours();
// Sources: an empty or unknown court code salmon.
GridColours sourceColours();
// Budget units: no state colours, their own alternating pair.
GridColours unitColours();
// Entities: an empty code salmon.
GridColours entityColours();
// Budget accounts' send dates: the units' pair, an empty date salmon.
GridColours allocationColours();
// Revenue accounts: an empty or unknown code salmon, the selected cell sand.
GridColours revenueColours();

} // namespace tcerj::gui
