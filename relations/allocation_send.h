// The month in which each budget expense account (a ficha of DESDIS) goes to the court in
// Dotacao.txt: the file sends an account in the month of its DT_INSERIR (January also those
// without one), so changing that date chooses the month. The user changes it per account or
// for all of them at once, and saves all or nothing.
#pragma once

#include "common/date.h"
#include "relations/table_relationship.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tcerj::relations {

inline constexpr const char* kAllocationSendCaption = "Fichas de Despesa";
inline constexpr const char* kAllocationSendTitle =
    "   Relação de Fichas de Despesa [Dotação Orçamentária] (Referente ao arquivo Dotacao.txt)";
inline constexpr const char* kAllocationSendDateLabel =
    "Selecione a Referência que Deseja Importar no SIGFIS";
inline constexpr const char* kAllocationSendNote =
    "Altere a Coluna Data de Acordo com a Referência que deseja que a Ficha seja Exportada "
    "para o SIGFIS.";
inline constexpr const char* kChangeAllDatesButton = "Alterar Todas";
// "Alterar Todas" with no date chosen.
inline constexpr const char* kInvalidDateText = "Data Inválida!";
// Shown only after a save was committed.
inline constexpr const char* kAllocationSavedText = "Informações Salvas Com Sucesso!";

class AllocationSend : public TableRelationship {
public:
    // The budget accounts (EXTRA = 'N') by FICHA, in eleven columns titled by their names:
    // FICHA, DT_INSERIR (the one that changes), EMPRESA, CATEC, CODLO, PROJATIV, FONCODIGO,
    // FUNCAO, SUBFUNCAO, PROGRAMA and ORGAO (PODER followed by ORGAO).
    static AllocationSend load(db::Connection& connection);

    static constexpr std::size_t kDateColumn = 1;

    // An account without a date is Missing: it goes with January's file.
    CellState state(std::size_t row, std::size_t column) const override;
    // "Ficha 12".
    std::string rowName(std::size_t row) const override;

    // "Alterar Todas": every row gets the date, not yet saved.
    void setAllDates(const Date& date);
    // The same from the date box's text (dd/mm/yyyy). Blank or not a date: nothing changes
    // and the answer is false; the form then says kInvalidDateText.
    bool setAllDates(std::string_view dateText);

private:
    explicit AllocationSend(db::EditableTable table);
};

} // namespace tcerj::relations
