/*
 * Builds the colour sets that relationship grids use. Each factory fills a GridColours in the
 * order odd row, even row, selected, state map, and GridColours::cell picks a state's colours or
 * falls back to the row stripe.
 */
#include "gui/relations/grid_colours.h"

namespace tcerj::gui {

using relations::CellState;

namespace {

const QColor kOdd(0xEF, 0xEF, 0xE6);
const QColor kEven(0xF7, 0xF7, 0xEF);
const QColor kTeal(0x00, 0x80, 0x80);
const QColor kSand(0xF7, 0xDE, 0x9C);
const QColor kOrange(0xFF, 0x80, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kSalmon(0xFF, 0x80, 0x80);
const QColor kLightOrange(0xFF, 0xB6, 0x6C);

} // namespace

CellColours GridColours::cell(CellState state, int recordNumber) const {
    const auto found = states.find(state);
    // A state missing from the map falls back to the stripe: record 3 gets oddRow and record 4
    // gets evenRow, both with black text.
    if (found != states.end())
        return found->second;
    return {recordNumber % 2 == 1 ? oddRow : evenRow, Qt::black};
}

GridColours chartColours() {
    return {kOdd,
            kEven,
            kSand,
            {{CellState::LockedRow, {kTeal, kSand}},
             {CellState::Missing, {kOrange}},
             {CellState::Unknown, {kRed}},
             {CellState::SyntheticCode, {kSalmon}}}};
}

GridColours sourceColours() {
    return {kOdd,
            kEven,
            kLightOrange,
            {{CellState::Missing, {kSalmon}}, {CellState::Unknown, {kSalmon}}}};
}

GridColours unitColours() {
    return {QColor(0xDA, 0xDA, 0xC5), QColor(0xF9, 0xF9, 0xF7), kLightOrange, {}};
}

GridColours entityColours() {
    return {kOdd, kEven, kSand, {{CellState::Missing, {kSalmon}}}};
}

GridColours allocationColours() {
    // Keeps the units' stripes and selected colour and replaces their empty state map.
    GridColours colours = unitColours();
    colours.states = {{CellState::Missing, {kSalmon}}};
    return colours;
}

GridColours revenueColours() {
    // Same as sources except for the selected cell.
    GridColours colours = sourceColours();
    colours.selected = kSand;
    return colours;
}

} // namespace tcerj::gui
