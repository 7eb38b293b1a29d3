/*
 * Reads, edits and deletes one fiscal year's bank reconciliation register (CONCILIACAO_RJ) and its
 * regularisations (REGULARIZACAO_RJ), by entity and month. load reads the month's rows, the rows a
 * regularisation can link to, and the regularisations with their linked rows, all in one read-only
 * transaction. saveEdits takes the renumberings and relinks made from those loaded rows: it checks
 * them in memory, then locks the entities, refuses months locked in the ledger, and applies
 * everything in one transaction or nothing. Because CONCILIACAO_RJ has no key, a loaded row is
 * found again by all fifteen of its columns, so a row changed elsewhere fails the save.
 * deleteMonth removes the month from both tables.
 */
#include "registers/reconciliation_register.h"

#include "db/connection.h"
#include "db/error.h"
#include "db/result_set.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "registers/reconciliation_rules.h"
#include "registers/reconciliation_support.h"
#include "registers/reconciliation_texts.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <stdexcept>

namespace tcerj::registers {

using detail::EntityRef;

namespace {

// The refusal when the month is locked in the ledger of any of the entities, naming each.
std::optional<RegisterOutcome> refusedForLock(db::Connection& connection,
                                              const std::vector<EntityRef>& entities, int month) {
    // Unlike the generation's check, any lock refuses, whether or not the month has rows.
    const auto locked = detail::lockedEntities(connection, entities, month);
    if (locked.empty())
        return std::nullopt;
    RegisterOutcome out;
    out.message = {texts::kLockedTitle, texts::kMonthLocked, MessageIcon::Error};
    for (const auto& e : locked)
        out.failures.push_back("Entidade " + detail::entityLabel(e) + ": o mês " +
                               detail::twoDigits(month) + " está travado no Diário.");
    return out;
}

// The whole text must be a number: a text such as "12ab", or one with a trailing space, throws
// invalid_argument, and so does an empty text.
int yearOf(const std::string& fiscalYear) {
    int year = 0;
    const auto [ptr, ec] =
        std::from_chars(fiscalYear.data(), fiscalYear.data() + fiscalYear.size(), year);
    if (ec != std::errc() || ptr != fiscalYear.data() + fiscalYear.size())
        throw std::invalid_argument("exercício inválido: " + fiscalYear);
    return year;
}

// The order of these fifteen columns must match the indices in reconciliationRow and the parameter
// order of sameRowParams; changing one means changing all three.
constexpr const char* kReconciliationColumns =
    "CS.SEQUENCIAL, CS.ORIGEM, CS.REG_ORIGEM, CS.EMPRESA, CS.DATALANC, CS.DATACONC, CS.CONTA, "
    "CS.CHEQN, CS.UNIDADE, CS.CONTA_CONTABIL, CS.TIPO, CS.CONTA_CORRENTE, CS.DESCRICAO, "
    "CS.VALOR, CS.DATAREF";

// ORIGEM and TIPO are trimmed; every other column is kept as read.
ReconciliationRow reconciliationRow(const db::ResultSet& rs) {
    return {rs.integer(0),      rs.textTrimmed(1), rs.integer(2), rs.integer(3),  rs.date(4),
            rs.date(5),         rs.text(6),        rs.text(7),    rs.text(8),     rs.text(9),
            rs.textTrimmed(10), rs.text(11),       rs.text(12),   rs.decimal(13), rs.date(14)};
}

// The statement a whole loaded row is found by: CONCILIACAO_RJ has no key, so a row is the
// one whose every column still holds what was loaded.
constexpr const char* kSameRow =
    "SEQUENCIAL IS NOT DISTINCT FROM ? AND ORIGEM IS NOT DISTINCT FROM ? AND REG_ORIGEM IS NOT "
    "DISTINCT FROM ? AND EMPRESA IS NOT DISTINCT FROM ? AND DATALANC IS NOT DISTINCT FROM ? AND "
    "DATACONC IS NOT DISTINCT FROM ? AND CONTA IS NOT DISTINCT FROM ? AND CHEQN IS NOT DISTINCT "
    "FROM ? AND UNIDADE IS NOT DISTINCT FROM ? AND CONTA_CONTABIL IS NOT DISTINCT FROM ? AND TIPO "
    "IS NOT DISTINCT FROM ? AND CONTA_CORRENTE IS NOT DISTINCT FROM ? AND DESCRICAO IS NOT "
    "DISTINCT FROM ? AND VALOR IS NOT DISTINCT FROM ? AND DATAREF IS NOT DISTINCT FROM ?";

// The values come from the row as it was loaded, in kSameRow's order, so a row that has changed
// since it was read matches nothing.
db::Params sameRowParams(const ReconciliationRow& r) {
    return {r.sequencial, r.origem,        r.regOrigem, r.empresa, r.dataLanc,
            r.dataConc,   r.conta,         r.cheqn,     r.unidade, r.contaContabil,
            r.tipo,       r.contaCorrente, r.descricao, r.valor,   r.dataRef};
}

RegisterOutcome saveFailed(std::vector<std::string> failures) {
    RegisterOutcome out;
    out.message = {texts::kErrorTitle, texts::kSaveFailed, MessageIcon::Error};
    out.failures = std::move(failures);
    return out;
}

constexpr const char* kChangedElsewhere = "alterado ou excluído em outra estação de trabalho";

// An absent or empty type is accepted and means the type is cleared. Otherwise only one character
// from 1 to 5 passes, so "6" and "12" are refused.
bool validType(const std::optional<std::string>& tipo) {
    if (!tipo || tipo->empty())
        return true;
    return tipo->size() == 1 && (*tipo)[0] >= '1' && (*tipo)[0] <= '5';
}

} // namespace

// An invalid fiscal year makes construction throw, so no register exists without a numeric year.
ReconciliationRegister::ReconciliationRegister(db::Connection& connection, std::string fiscalYear)
    : connection_(connection), year_(yearOf(fiscalYear)) {}

std::vector<EntityChoice> ReconciliationRegister::entities() {
    std::vector<EntityChoice> out;
    auto rs = connection_.query("SELECT EMPRESA, NOME, CODAUDESP FROM TABEMPRESA ORDER BY EMPRESA");
    while (rs.next())
        out.push_back({static_cast<int>(rs.integer(0).value_or(0)), rs.textTrimmed(1).value_or(""),
                       rs.integer(2)});
    return out;
}

RegisterMonth ReconciliationRegister::load(int entity, int month) {
    const Period period = monthPeriod(year_, month);
    RegisterMonth out;
    out.entity = entity;
    out.month = month;
    out.periodStart = period.start;
    out.periodEnd = period.end;
    // Entity 0 adds no condition and no parameter, so all entities are read.
    const std::string entityCondition = entity != 0 ? " AND CS.EMPRESA = ? " : " ";
    // Appends the entity last, because its placeholder comes after the ones already in each query.
    const auto withEntity = [&](db::Params params) {
        if (entity != 0)
            params.emplace_back(entity);
        return params;
    };

    // One read-only transaction: the three lists agree with each other.
    auto tx = connection_.begin(db::TransactionMode::ReadOnly);
    {
        auto rs = tx.query(std::string("SELECT ") + kReconciliationColumns +
                               " FROM CONCILIACAO_RJ CS WHERE CS.DATAREF >= ? AND CS.DATAREF <= ?" +
                               entityCondition +
                               "ORDER BY CS.EMPRESA, CS.SEQUENCIAL, CS.DATACONC, CS.DATALANC, "
                               "CS.CONTA, CS.TIPO, CS.VALOR",
                           withEntity({period.start, period.end}));
        while (rs.next())
            out.reconciliation.push_back(reconciliationRow(rs));
    }
    {
        // The link candidates are rows of every month, not only the one shown, except those of
        // TIPO '3'.
        auto rs = tx.query(std::string("SELECT ") + kReconciliationColumns +
                               " FROM CONCILIACAO_RJ CS WHERE CS.TIPO <> '3'" + entityCondition +
                               "ORDER BY CS.EMPRESA, CS.SEQUENCIAL, CS.DATALANC, CS.CONTA, "
                               "CS.DATAREF",
                           withEntity({}));
        while (rs.next())
            out.linkable.push_back(reconciliationRow(rs));
    }
    {
        // The linked row is of the same entity; a number 0 (no origin record) links nothing.
        auto rs = tx.query(
            R"sql(SELECT DISTINCT CS.ORIGEM, CS.REG_ORIGEM, CS1.SEQUENCIAL, CS.SEQ_CONCILIA,
  CS.EMPRESA, COALESCE(CS1.DATALANC, CS.DATALANC) AS DATACONCILIA,
  COALESCE(CS1.CONTA_CONTABIL, CS.CONTA_CONTABIL) AS CD_CONTACONTABIL,
  COALESCE(CS1.TIPO, CS.TIPO) AS TIPO,
  COALESCE(CS1.CONTA_CORRENTE, CS.CONTA_CORRENTE) AS CONTA_CORRENTE,
  CS1.CONTA, CS.CONTA AS CONTA_REG, CS.COMPETREG, CS.DATAREG AS DATAREGULARIZA,
  CS.DESCRICAO AS NOME, CS.CHEQN, CS.VALOR, CS.TIPO AS TIPO_GRAVADO
FROM REGULARIZACAO_RJ CS
LEFT JOIN CONCILIACAO_RJ CS1 ON CS1.SEQUENCIAL = CS.SEQ_CONCILIA AND CS1.EMPRESA = CS.EMPRESA
  AND CS1.SEQUENCIAL <> 0
WHERE CS.DATAREF >= ? AND CS.DATAREF <= ?)sql" +
                entityCondition + "ORDER BY 1, 2, 3, 4, 5, 6",
            withEntity({period.start, period.end}));
        // A number held by two rows of the entity joins the regularisation twice. Only the first
        // row in the query's order is kept.
        std::set<std::pair<std::string, std::int64_t>> seen;
        while (rs.next()) {
            RegularisationRow r;
            r.origem = rs.textTrimmed(0).value_or("");
            r.regOrigem = rs.integer(1).value_or(0);
            // A number held twice in the entity would list the item twice: once is enough.
            if (!seen.insert({r.origem, r.regOrigem}).second)
                continue;
            r.linkedSequencial = rs.integer(2);
            r.seqConcilia = rs.integer(3);
            r.empresa = rs.integer(4);
            r.dataConcilia = rs.date(5);
            r.contaContabil = rs.text(6);
            r.tipo = rs.textTrimmed(7);
            r.contaCorrente = rs.text(8);
            r.conta = rs.text(9);
            r.contaReg = rs.text(10);
            r.competReg = rs.date(11);
            r.dataRegulariza = rs.date(12);
            r.nome = rs.text(13);
            r.cheqn = rs.text(14);
            r.valor = rs.decimal(15);
            r.storedTipo = rs.textTrimmed(16);
            out.regularisation.push_back(std::move(r));
        }
    }
    // Commits the read-only transaction; nothing was changed.
    tx.commit();
    return out;
}

// Validates without the database, then locks and checks the month, renumbers rows in two steps,
// moves the regularisations that followed the old numbers, and relinks orphans. Any failure rolls
// everything back.
RegisterOutcome ReconciliationRegister::saveEdits(int entity, int month,
                                                  const std::vector<Renumbering>& renumbered,
                                                  const std::vector<LinkEdit>& links) {
    const Period period = monthPeriod(year_, month);
    // Only real changes count.
    std::vector<const Renumbering*> moves;
    // A renumbering counts only when the number differs from the loaded one. A relink counts when
    // its number differs from the loaded one or its type differs from the stored type.
    for (const auto& r : renumbered)
        if (r.loaded.sequencial != r.sequencial)
            moves.push_back(&r);
    std::vector<const LinkEdit*> relinks;
    for (const auto& l : links)
        if (l.loaded.seqConcilia != l.seqConcilia || l.loaded.storedTipo != l.tipo)
            relinks.push_back(&l);
    // Returns ok with a warning and opens no transaction.
    if (moves.empty() && relinks.empty()) {
        RegisterOutcome out;
        out.ok = true;
        out.message = {"", texts::kNothingToSave, MessageIcon::Warning};
        return out;
    }

    // Rules that need no database first.
    std::vector<std::string> failures;
    std::set<int> touched;
    // A row without EMPRESA is never in scope; entity 0 accepts every entity.
    const auto inScope = [&](const std::optional<std::int64_t>& empresa) {
        return empresa && (entity == 0 || *empresa == entity);
    };
    // A moved row must belong to the chosen entity and month. Its new number may be 0 but not
    // negative.
    for (const auto* m : moves) {
        if (!inScope(m->loaded.empresa) || m->loaded.dataRef < period.start ||
            m->loaded.dataRef > period.end)
            failures.push_back(detail::describe(m->loaded) +
                               ": não pertence à entidade e ao mês escolhidos.");
        else if (m->sequencial < 0)
            failures.push_back(detail::describe(m->loaded) + ": o Sequencial " +
                               std::to_string(m->sequencial) + " é inválido.");
        else
            touched.insert(static_cast<int>(*m->loaded.empresa));
    }
    // Only regularisations loaded as orphans may be linked, and only with a type that is blank or
    // from 1 to 5.
    for (const auto* l : relinks) {
        if (!inScope(l->loaded.empresa))
            failures.push_back(detail::describe(l->loaded) +
                               ": não pertence à entidade escolhida.");
        else if (!l->loaded.isOrphan())
            failures.push_back(detail::describe(l->loaded) +
                               ": já vinculada a uma conciliação; só as regularizações sem "
                               "conciliação podem ser vinculadas.");
        else if (!validType(l->tipo))
            failures.push_back(detail::describe(l->loaded) + ": Tipo Conc. \"" +
                               l->tipo.value_or("") + "\" inválido (1 a 5).");
        else
            touched.insert(static_cast<int>(*l->loaded.empresa));
    }
    // Any of these failures returns before a transaction is opened.
    if (!failures.empty())
        return saveFailed(std::move(failures));

    auto tx = connection_.begin();
    std::vector<EntityRef> entities;
    // Only the entities that have edits are resolved and locked.
    for (const int code : touched) {
        auto found = detail::entitiesOf(tx, code);
        entities.insert(entities.end(), found.begin(), found.end());
    }
    detail::lockEntities(tx, entities);
    // A month locked in the ledger keeps the numbers it was sent with.
    if (auto refused = refusedForLock(connection_, entities, month))
        return *refused;

    // The regularisations that follow each renumbered row, found before anything moves: each
    // is then updated by its own key, so no move can pick up another's regularisations.
    struct LinkMove {
        std::string origem;
        std::int64_t regOrigem;
        std::int64_t empresa;
        std::int64_t sequencial;
    };
    std::vector<LinkMove> linkMoves;
    // Counts how many moved rows leave each old number of each entity; this feeds the shared test
    // below.
    std::map<std::pair<std::int64_t, std::int64_t>, int> movedFrom; // (entity, old) -> rows
    for (const auto* m : moves)
        ++movedFrom[{*m->loaded.empresa, m->loaded.sequencial.value_or(0)}];
    for (const auto* m : moves) {
        const std::int64_t empresa = *m->loaded.empresa;
        const std::int64_t old = m->loaded.sequencial.value_or(0);
        // Number 0 links no regularisation, so there is nothing to carry along.
        if (old == 0)
            continue;
        // When the old number stays with another row of the entity, only this row's own item
        // follows it.
        std::int64_t holders = 0;
        {
            auto rs = tx.query("SELECT COUNT(*) FROM CONCILIACAO_RJ WHERE EMPRESA = ? AND "
                               "SEQUENCIAL = ?",
                               {empresa, old});
            if (rs.next())
                holders = rs.integer(0).value_or(0);
        }
        // If more rows hold the old number than are leaving it, the number stays in use, and only
        // regularisations of this row's own origin record follow it. For example, a row that alone
        // holds 7 and moves to 9 takes every regularisation on 7 to 9.
        const bool shared = holders > movedFrom[{empresa, old}];
        auto rs = tx.query("SELECT ORIGEM, REG_ORIGEM FROM REGULARIZACAO_RJ WHERE EMPRESA = ? AND "
                           "SEQ_CONCILIA = ?",
                           {empresa, old});
        while (rs.next()) {
            LinkMove lm{rs.textTrimmed(0).value_or(""), rs.integer(1).value_or(0), empresa,
                        m->sequencial};
            // The -1 fallback means a loaded row without REG_ORIGEM matches no regularisation when
            // the number is shared.
            if (shared && (lm.origem != m->loaded.origem.value_or("") ||
                           lm.regOrigem != m->loaded.regOrigem.value_or(-1)))
                continue;
            linkMoves.push_back(std::move(lm));
        }
    }

    // Two steps through numbers no row uses, so that the order of the moves never matters.
    std::int64_t parked = -1'000'000'000;
    std::vector<std::pair<const Renumbering*, std::int64_t>> parkedRows;
    try {
        auto park = connection_.prepare(std::string("UPDATE CONCILIACAO_RJ SET SEQUENCIAL = ? "
                                                    "WHERE ") +
                                        kSameRow + " ROWS 1");
        for (const auto* m : moves) {
            db::Params params{--parked};
            const auto same = sameRowParams(m->loaded);
            params.insert(params.end(), same.begin(), same.end());
            // A count other than 1 means the row no longer holds what was loaded. It is reported
            // and not parked, so its second step is skipped.
            if (park.execute(tx, params) != 1)
                failures.push_back(detail::describe(m->loaded) + ": " + kChangedElsewhere + ".");
            else
                parkedRows.emplace_back(m, parked);
        }
        for (const auto& [m, temporary] : parkedRows)
            tx.execute("UPDATE CONCILIACAO_RJ SET SEQUENCIAL = ? WHERE EMPRESA = ? AND "
                       "SEQUENCIAL = ?",
                       {m->sequencial, *m->loaded.empresa, temporary});
        // A new number another row of the entity holds is refused, naming that row.
        std::set<std::pair<std::int64_t, std::int64_t>> checked;
        // Duplicates are checked after every move has landed. Each entity and number is checked
        // once, and number 0 may be held by any number of rows.
        for (const auto* m : moves) {
            if (m->sequencial == 0 || !checked.insert({*m->loaded.empresa, m->sequencial}).second)
                continue;
            auto rs = tx.query(std::string("SELECT ") + kReconciliationColumns +
                                   " FROM CONCILIACAO_RJ CS WHERE CS.EMPRESA = ? AND "
                                   "CS.SEQUENCIAL = ? ORDER BY CS.DATAREF, CS.CONTA",
                               {*m->loaded.empresa, m->sequencial});
            std::vector<ReconciliationRow> holders;
            while (rs.next())
                holders.push_back(reconciliationRow(rs));
            // A single holder is the moved row itself.
            if (holders.size() <= 1)
                continue;
            bool named = false;
            // Holders that are a moved row with its new number are not named as clashes; only rows
            // that were not moved this way are named.
            for (const auto& h : holders) {
                bool isMoved = false;
                for (const auto* other : moves)
                    if (other->sequencial == m->sequencial &&
                        other->loaded.empresa == m->loaded.empresa) {
                        ReconciliationRow asMoved = other->loaded;
                        asMoved.sequencial = other->sequencial;
                        isMoved = isMoved || asMoved == h;
                    }
                if (isMoved)
                    continue;
                named = true;
                failures.push_back("O Sequencial " + std::to_string(m->sequencial) +
                                   " já existe na entidade " + std::to_string(*m->loaded.empresa) +
                                   ": " + detail::describe(h) + ".");
            }
            // Every holder was moved here, which means two edits gave the same number.
            if (!named)
                failures.push_back("O Sequencial " + std::to_string(m->sequencial) +
                                   " foi dado a mais de um registro da entidade " +
                                   std::to_string(*m->loaded.empresa) + ".");
        }
        // Applied from the list read before the renumbering, each by its own key, so the new
        // numbers cannot redirect these updates.
        for (const auto& lm : linkMoves)
            tx.execute("UPDATE REGULARIZACAO_RJ SET SEQ_CONCILIA = ? WHERE ORIGEM = ? AND "
                       "REG_ORIGEM = ? AND EMPRESA = ?",
                       {lm.sequencial, lm.origem, lm.regOrigem, lm.empresa});

        for (const auto* l : relinks) {
            const std::int64_t empresa = *l->loaded.empresa;
            // A link to a number other than 0 must name an existing row of the entity. A null or 0
            // number skips the check.
            if (l->seqConcilia && *l->seqConcilia != 0) {
                auto rs = tx.query("SELECT FIRST 1 1 FROM CONCILIACAO_RJ WHERE EMPRESA = ? AND "
                                   "SEQUENCIAL = ?",
                                   {empresa, *l->seqConcilia});
                if (!rs.next()) {
                    failures.push_back(detail::describe(l->loaded) +
                                       ": nenhuma conciliação da entidade tem o Sequencial " +
                                       std::to_string(*l->seqConcilia) + ".");
                    continue;
                }
            }
            // A blank type is stored as NULL.
            std::optional<std::string> tipo = l->tipo;
            if (tipo && tipo->empty())
                tipo.reset();
            // Matches only while the stored number and type are still the loaded ones. A count
            // other than 1 reports a change from elsewhere.
            const auto changed = tx.execute(
                "UPDATE REGULARIZACAO_RJ SET SEQ_CONCILIA = ?, TIPO = ? WHERE ORIGEM = ? AND "
                "REG_ORIGEM = ? AND EMPRESA = ? AND SEQ_CONCILIA IS NOT DISTINCT FROM ? AND "
                "TIPO IS NOT DISTINCT FROM ?",
                {l->seqConcilia, tipo, l->loaded.origem, l->loaded.regOrigem, empresa,
                 l->loaded.seqConcilia, l->loaded.storedTipo});
            if (changed != 1)
                failures.push_back(detail::describe(l->loaded) + ": alterada ou excluída em "
                                                                 "outra estação de trabalho.");
        }
    } catch (const db::DbError& e) {
        // A database error stops the remaining steps, and its message joins the failures, so the
        // rollback below still happens.
        failures.push_back(e.dbMessage());
    }
    if (!failures.empty()) {
        tx.rollback();
        return saveFailed(std::move(failures));
    }
    tx.commit();
    RegisterOutcome out;
    out.ok = true;
    out.message = {"", texts::kSaved, MessageIcon::Information};
    // Counts the edited rows only, not the regularisations that followed a renumbered row.
    out.rows = moves.size() + relinks.size();
    return out;
}

// An entity given but not found still gets a bare reference, so its rows are deleted. With entity
// 0, the entities are those with rows of the month in either table.
RegisterOutcome ReconciliationRegister::deleteMonth(int entity, int month) {
    const Period period = monthPeriod(year_, month);
    auto tx = connection_.begin();
    std::vector<EntityRef> entities;
    if (entity != 0) {
        entities = detail::entitiesOf(tx, entity);
        if (entities.empty())
            entities.push_back({entity, {}, std::nullopt});
    } else {
        // Every entity that has rows of the month in either table.
        auto rs = tx.query("SELECT DISTINCT T.EMPRESA FROM (SELECT EMPRESA FROM CONCILIACAO_RJ "
                           "WHERE DATAREF >= ? AND DATAREF <= ? UNION SELECT EMPRESA FROM "
                           "REGULARIZACAO_RJ WHERE DATAREF >= ? AND DATAREF <= ?) T "
                           "WHERE T.EMPRESA IS NOT NULL ORDER BY 1",
                           {period.start, period.end, period.start, period.end});
        std::vector<int> codes;
        while (rs.next())
            codes.push_back(static_cast<int>(rs.integer(0).value_or(0)));
        for (const int code : codes) {
            auto found = detail::entitiesOf(tx, code);
            // Only the first reference entitiesOf returns is kept for each code.
            entities.push_back(found.empty() ? EntityRef{code, {}, std::nullopt} : found.front());
        }
    }
    // Any locked entity refuses the whole delete, and the check comes before the entities are
    // locked.
    if (auto refused = refusedForLock(connection_, entities, month))
        return *refused;
    RegisterOutcome out;
    try {
        detail::lockEntities(tx, entities);
        // With entity 0 the delete is limited only by date, so rows of the month without EMPRESA
        // go too.
        for (const char* table : {"CONCILIACAO_RJ", "REGULARIZACAO_RJ"}) {
            if (entity != 0)
                out.rows += tx.execute(std::string("DELETE FROM ") + table +
                                           " WHERE EMPRESA = ? AND DATAREF >= ? AND DATAREF <= ?",
                                       {entity, period.start, period.end});
            else
                out.rows += tx.execute(std::string("DELETE FROM ") + table +
                                           " WHERE DATAREF >= ? AND DATAREF <= ?",
                                       {period.start, period.end});
        }
        tx.commit();
    } catch (const db::DbError& e) {
        tx.rollback();
        out.message = {texts::kErrorTitle,
                       "Os registros do mês não foram excluídos: nada foi alterado.",
                       MessageIcon::Error};
        out.failures.push_back(e.dbMessage());
        // Set back to 0 because the rollback undid the deletes already counted.
        out.rows = 0;
        return out;
    }
    out.ok = true;
    out.message = {"", texts::kDeleted, MessageIcon::Information};
    return out;
}

} // namespace tcerj::registers
