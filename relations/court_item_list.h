// The court's table of revenue items or of expense items for the fiscal year, as the
// query window lists it: every item of the year by code, a search over code and description,
// and the code the user picks when the revenue relationship asks for one.
#pragma once

#include "relations/court_table.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj::relations {

enum class CourtItemKind { Revenue, Expense };

// How callers name the kind: 1 is revenue, any other value expense.
CourtItemKind courtItemKindOfMode(int mode);

// The window's texts for a kind.
struct CourtItemTexts {
    const char* fileName;   // in the definitions folder
    const char* caption;    // "SIGFIS - Especificação Receita"
    const char* title;      // "ITENS DE RECEITA TCE - RJ" (pick mode shows the revenue row)
    const char* printTitle; // "TABELA DA ESPECIFICAÇÃO DA RECEITA  -  TCE - RJ"
};
const CourtItemTexts& courtItemTexts(CourtItemKind kind);

inline constexpr const char* kCourtItemSearchHint = "Digite o Código ou Descrição para Localizar";
inline constexpr const char* kCourtItemCodeTitle = "CÓDIGO";
inline constexpr const char* kCourtItemDescriptionTitle = "DESCRIÇÃO";
inline constexpr const char* kCourtItemTypeTitle = "LANÇ.";

// Whether an item is shown for the search text: every item for an empty text; otherwise an
// item whose code contains the text as typed, or whose description in upper case contains
// the text in upper case. The text is plain text: quotes, '%' and '_' stand for themselves.
bool courtItemMatches(const CourtCode& item, std::string_view search);

// What the revenue relationship opens the list with for one of its rows.
struct CourtItemPick {
    std::string title;  // the revenue code + "  -  " + its name
    std::string search; // the first four characters of the revenue code
};
CourtItemPick revenuePick(std::string_view revenueCode, std::string_view revenueName);

class CourtItemList {
public:
    // The kind's table in the definitions folder, restricted to the year. A missing or
    // unreadable file is a UserError naming it; nothing is listed then.
    static CourtItemList load(const std::filesystem::path& definitionsFolder, CourtItemKind kind,
                              std::string_view year);
    CourtItemList(CourtItemKind kind, CourtTable items);

    CourtItemKind kind() const { return kind_; }
    // Every item of the year, by code.
    const CourtTable& items() const { return items_; }

    // Shows the items the text matches (all of them for an empty text), in code order.
    void search(std::string_view text);
    const std::string& searchText() const { return search_; }
    std::size_t shownCount() const { return shown_.size(); }
    const CourtCode& shown(std::size_t row) const { return items_.rows().at(shown_.at(row)); }
    // The status line: "12 Registro Encontrados".
    std::string statusText() const;

    // The code the user chose with the current row of the list; nullopt without one.
    std::optional<std::string> chosenCode(std::optional<std::size_t> currentRow) const;

private:
    CourtItemKind kind_;
    CourtTable items_;
    std::string search_;
    std::vector<std::size_t> shown_; // indexes into items_
};

} // namespace tcerj::relations
