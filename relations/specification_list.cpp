/*
 * Reads the court's specification table of a year, for revenue or for expense, and keeps a
 * filtered view of it for picking a code. load throws a UserError naming the file when it is
 * absent. The constructor runs an empty search, so every item is shown at first. search rebuilds
 * shown_ as indices into items_, and chosenCode maps a row of that view back to an item's code. A
 * row number therefore means something only until the next search.
 */
#include "relations/specification_list.h"

#include "app/session.h"
#include "common/error.h"
#include "common/upper_case.h"
#include "common/utf8.h"
#include "common/utf8_path.h"
#include "relations/relationship_texts.h"

#include <utility>

namespace tcerj::relations {

// Any mode other than 1 gives the expense kind, so 0 and 2 both give Expense.
SpecificationKind specificationKindOfMode(int mode) {
    return mode == 1 ? SpecificationKind::Revenue : SpecificationKind::Expense;
}

const SpecificationTexts& specificationTexts(SpecificationKind kind) {
    // Static objects, so the returned reference stays valid after the call.
    static const SpecificationTexts revenue{ArqEspRecXML, "SIGFIS - Especificação Receita",
                                            "ITENS DE RECEITA TCE - RJ",
                                            "TABELA DA ESPECIFICAÇÃO DA RECEITA  -  TCE - RJ"};
    static const SpecificationTexts expense{ArqEspDesXML, "SIGFIS - Especificação Despesa",
                                            "ITENS DE DESPESA TCE - RJ",
                                            "TABELA DA ESPECIFICAÇÃO DA DESPESA  -  TCE - RJ"};
    return kind == SpecificationKind::Revenue ? revenue : expense;
}

bool specificationMatches(const CourtCode& item, std::string_view search) {
    if (search.empty())
        return true;
    // The code is matched as typed and case-sensitively, while the description is compared after
    // upper-casing both sides.
    return item.codigo.find(search) != std::string::npos ||
           upperCase(item.descricao).find(upperCase(search)) != std::string::npos;
}

SpecificationPick revenuePick(std::string_view revenueCode, std::string_view revenueName) {
    // Cut by code points, not bytes, so a multi-byte character is never split. A code shorter than
    // four characters is kept whole, and 1112.01 gives 1112.
    const std::u32string code = utf8::decode(revenueCode);
    return {std::string(revenueCode) + "  -  " + std::string(revenueName),
            utf8::encode(std::u32string_view(code).substr(0, 4))};
}

SpecificationList SpecificationList::load(const std::filesystem::path& definitionsFolder,
                                          SpecificationKind kind, std::string_view year) {
    const std::filesystem::path file = definitionsFolder / specificationTexts(kind).fileName;
    auto items = CourtTable::loadIfPresent(file, year);
    if (!items)
        throw UserError("Arquivo não encontrado: " + pathToUtf8(file));
    return SpecificationList(kind, std::move(*items));
}

SpecificationList::SpecificationList(SpecificationKind kind, CourtTable items)
    : kind_(kind), items_(std::move(items)) {
    // An empty search matches every item, so shown_ starts with all rows.
    search({});
}

void SpecificationList::search(std::string_view text) {
    search_ = std::string(text);
    shown_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (specificationMatches(items_.rows()[i], search_))
            shown_.push_back(i);
}

std::string SpecificationList::statusText() const {
    return pickListCountText(shown_.size());
}

std::optional<std::string>
SpecificationList::chosenCode(std::optional<std::size_t> currentRow) const {
    // No current row, or one past the filtered list as after a narrower search, gives no code.
    if (!currentRow || *currentRow >= shown_.size())
        return std::nullopt;
    return shown(*currentRow).codigo;
}

} // namespace tcerj::relations
