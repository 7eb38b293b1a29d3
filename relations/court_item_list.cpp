/*
 * Maps a kind to its file and window texts, filters the year's items by a search text, and turns
 * the current row of the filtered list into a chosen code. CourtItemList keeps shown_ as indexes
 * into items_. Every search rebuilds it from scratch, and the constructor runs an empty search so
 * that all items show at first.
 */
#include "relations/court_item_list.h"

#include "app/session.h"
#include "common/error.h"
#include "common/upper_case.h"
#include "common/utf8.h"
#include "common/utf8_path.h"
#include "relations/relationship_texts.h"

#include <utility>

namespace tcerj::relations {

CourtItemKind courtItemKindOfMode(int mode) {
    // Only 1 gives revenue; 0, 2 or any other value gives expense.
    return mode == 1 ? CourtItemKind::Revenue : CourtItemKind::Expense;
}

const CourtItemTexts& courtItemTexts(CourtItemKind kind) {
    static const CourtItemTexts revenue{ArqEspRecXML, "SIGFIS - Especificação Receita",
                                        "ITENS DE RECEITA TCE - RJ",
                                        "TABELA DA ESPECIFICAÇÃO DA RECEITA  -  TCE - RJ"};
    static const CourtItemTexts expense{ArqEspDesXML, "SIGFIS - Especificação Despesa",
                                        "ITENS DE DESPESA TCE - RJ",
                                        "TABELA DA ESPECIFICAÇÃO DA DESPESA  -  TCE - RJ"};
    return kind == CourtItemKind::Revenue ? revenue : expense;
}

bool courtItemMatches(const CourtCode& item, std::string_view search) {
    if (search.empty())
        return true;
    // The code match is case-sensitive, while the description match upper-cases both sides. So
    // "rec" finds a description containing "Receita" but not a code containing "REC".
    return item.codigo.find(search) != std::string::npos ||
           upperCase(item.descricao).find(upperCase(search)) != std::string::npos;
}

CourtItemPick revenuePick(std::string_view revenueCode, std::string_view revenueName) {
    // Decoding to code points makes substr take four characters, not four bytes, so a multi-byte
    // character is never cut. "1112.01" gives "1112", and a shorter code is taken whole.
    const std::u32string code = utf8::decode(revenueCode);
    return {std::string(revenueCode) + "  -  " + std::string(revenueName),
            utf8::encode(std::u32string_view(code).substr(0, 4))};
}

CourtItemList CourtItemList::load(const std::filesystem::path& definitionsFolder,
                                  CourtItemKind kind, std::string_view year) {
    const std::filesystem::path file = definitionsFolder / courtItemTexts(kind).fileName;
    auto items = CourtTable::loadIfPresent(file, year);
    if (!items)
        throw UserError("Arquivo não encontrado: " + pathToUtf8(file));
    return CourtItemList(kind, std::move(*items));
}

CourtItemList::CourtItemList(CourtItemKind kind, CourtTable items)
    : kind_(kind), items_(std::move(items)) {
    search({});
}

void CourtItemList::search(std::string_view text) {
    search_ = std::string(text);
    shown_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (courtItemMatches(items_.rows()[i], search_))
            shown_.push_back(i);
}

std::string CourtItemList::statusText() const {
    return pickListCountText(shown_.size());
}

std::optional<std::string> CourtItemList::chosenCode(std::optional<std::size_t> currentRow) const {
    // No current row, or one past the shown items, gives nullopt instead of throwing.
    if (!currentRow || *currentRow >= shown_.size())
        return std::nullopt;
    return shown(*currentRow).codigo;
}

} // namespace tcerj::relations
