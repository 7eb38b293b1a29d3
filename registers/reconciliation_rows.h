// The rows of the bank reconciliation register (CONCILIACAO_RJ) and of the regularisation of
// its items (REGULARIZACAO_RJ), as a window or the command line shows them. Plain values:
// std::nullopt is a NULL column, amounts are exact, dates are calendar dates.
#pragma once

#include "common/date.h"
#include "common/decimal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tcerj::registers {

// One pending item of a bank account's reconciliation in a month.
struct ReconciliationRow {
    // The number the court receives; 0 for items without an origin record (balances).
    std::optional<std::int64_t> sequencial;
    std::optional<std::string> origem;     // kind of the origin record
    std::optional<std::int64_t> regOrigem; // number of the origin record
    std::optional<std::int64_t> empresa;   // entity of the bank account
    std::optional<Date> dataLanc;          // "Data Lançto."
    std::optional<Date> dataConc;          // "Data Banco"
    std::optional<std::string> conta;      // "Conta Bancária ZEPH"
    std::optional<std::string> cheqn;      // "Nº Doc. (CHEQN)"
    std::optional<std::string> unidade;    // the entity's court code
    std::optional<std::string> contaContabil;
    std::optional<std::string> tipo;          // "Tipo Conc.": "1" to "5"; "3" is the balance
    std::optional<std::string> contaCorrente; // "Conta Bancária TCE"
    std::optional<std::string> descricao;
    std::optional<Decimal> valor;
    std::optional<Date> dataRef; // last day of the month the row was generated for

    friend bool operator==(const ReconciliationRow&, const ReconciliationRow&) = default;
};

// One regularised item, with what its linked reconciliation row contributes (the columns of
// the regularisation grid).
struct RegularisationRow {
    std::string origem;
    std::int64_t regOrigem = 0;
    // SEQUENCIAL of the linked reconciliation row of the same entity; empty for an orphan.
    std::optional<std::int64_t> linkedSequencial;
    std::optional<std::int64_t> seqConcilia; // "Cód. Conciliação"
    std::optional<std::int64_t> empresa;
    std::optional<Date> dataConcilia;         // the linked row's date, else the item's
    std::optional<std::string> contaContabil; // "Conta Contábil"
    std::optional<std::string> tipo;          // the linked row's type, else the stored one
    std::optional<std::string> contaCorrente; // "Conta Corrente TCE"
    std::optional<std::string> conta;         // the linked row's account ("Conta Conciliação")
    std::optional<std::string> contaReg;      // "Conta Regularização"
    std::optional<Date> competReg;            // "Compet. Reg."
    std::optional<Date> dataRegulariza;       // "Data Regulariza"
    std::optional<std::string> nome;          // "Descrição da Regularização"
    std::optional<std::string> cheqn;
    std::optional<Decimal> valor;          // "Valor Regularização"
    std::optional<std::string> storedTipo; // TIPO as stored in REGULARIZACAO_RJ

    // No reconciliation row of its entity carries its SEQ_CONCILIA: it may be linked by hand.
    bool isOrphan() const { return !linkedSequencial.has_value(); }

    friend bool operator==(const RegularisationRow&, const RegularisationRow&) = default;
};

// The register of one entity (or of every entity, code 0) and month.
struct RegisterMonth {
    int entity = 0;
    int month = 0;
    Date periodStart;
    Date periodEnd;
    std::vector<ReconciliationRow> reconciliation; // the month's rows
    std::vector<RegularisationRow> regularisation; // the month's rows
    // Every reconciliation row of the entity (all of them for 0) except balances, of every
    // month: what a regularisation can be linked with (the grid under the regularisations).
    std::vector<ReconciliationRow> linkable;

    // The linkable rows the regularisation points to (same entity, same number); none for an
    // orphan.
    std::vector<const ReconciliationRow*> linkedRows(const RegularisationRow& row) const;
};

} // namespace tcerj::registers
