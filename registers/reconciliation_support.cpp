/*
 * Gives the register's operations their shared database steps: reading TABEMPRESA for one entity
 * or all of them (0), locking each entity's row inside the caller's transaction, finding the
 * entities whose ledger lock covers a month, probing whether a table has rows in a period, and the
 * texts of outcome messages. The caller passes its own transaction, so the locks taken here last
 * until that transaction ends.
 */
#include "registers/reconciliation_support.h"

#include "app/ledger_lock.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/result_set.h"
#include "db/transaction.h"

#include <cstdio>

namespace tcerj::registers::detail {

std::vector<EntityRef> entitiesOf(db::Transaction& tx, int entity) {
    std::vector<EntityRef> found;
    // Entity 0 reads every entity ordered by code; any other code reads at most that one row, so
    // an unknown code yields an empty list.
    auto rows = entity == 0 ? tx.query("SELECT EMPRESA, NOME, CODAUDESP FROM TABEMPRESA "
                                       "ORDER BY EMPRESA")
                            : tx.query("SELECT EMPRESA, NOME, CODAUDESP FROM TABEMPRESA "
                                       "WHERE EMPRESA = ?",
                                       {entity});
    while (rows.next())
        found.push_back({static_cast<int>(rows.integer(0).value_or(0)),
                         rows.textTrimmed(1).value_or(""), rows.integer(2)});
    return found;
}

void lockEntities(db::Transaction& tx, const std::vector<EntityRef>& entities) {
    // A workstation that held the row and committed makes the waiting lock fail with an update
    // conflict; taken again, the lock gets the committed row.
    constexpr int kAttempts = 50;
    for (const auto& e : entities) {
        // Each entity is retried only on an update conflict, up to 50 attempts; any other error,
        // or the fiftieth conflict, propagates to the caller.
        for (int attempt = 1;; ++attempt) {
            try {
                auto rows = tx.query("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = ? WITH LOCK",
                                     {e.code});
                while (rows.next()) {
                }
                break;
            } catch (const db::DbError& error) {
                if (attempt >= kAttempts || !error.hasGdsCode(db::gds::updateConflict))
                    throw;
            }
        }
    }
}

std::string entityLabel(const EntityRef& entity) {
    return entity.name.empty() ? std::to_string(entity.code)
                               : std::to_string(entity.code) + " - " + entity.name;
}

std::vector<EntityRef> lockedEntities(db::Connection& connection,
                                      const std::vector<EntityRef>& entities, int month) {
    std::vector<EntityRef> locked;
    for (const auto& e : entities) {
        const int lockMonth = ledgerLockMonth(connection, std::to_string(e.code));
        // A lock month of 0 means no lock; otherwise the month is locked when the ledger is locked
        // up to it or later, e.g. a lock of 5 covers months 1 to 5.
        if (lockMonth != 0 && lockMonth >= month)
            locked.push_back(e);
    }
    return locked;
}

bool hasRows(db::Transaction& tx, const char* table, int entity, const Date& start,
             const Date& end) {
    // The table name is one of the register's two, never user text.
    auto rows = tx.query(std::string("SELECT FIRST 1 1 FROM ") + table +
                             " WHERE EMPRESA = ? AND DATAREF >= ? AND DATAREF <= ?",
                         {entity, start, end});
    // Only whether a first row exists matters; FIRST 1 limits the query to one row.
    return rows.next();
}

namespace {

std::string dateText(const std::optional<Date>& d) {
    return d ? d->toBrazilian() : std::string();
}

} // namespace

std::string describe(const ReconciliationRow& row) {
    // A missing number or entity prints as empty text, e.g. "Sequencial  (entidade 2, conta X)".
    std::string text = "Sequencial " + (row.sequencial ? std::to_string(*row.sequencial) : "") +
                       " (entidade " + (row.empresa ? std::to_string(*row.empresa) : "") +
                       ", conta " + row.conta.value_or("");
    if (row.dataLanc)
        text += ", " + dateText(row.dataLanc);
    // An empty description is left out instead of adding a trailing comma.
    if (row.descricao && !row.descricao->empty())
        text += ", " + *row.descricao;
    return text + ")";
}

std::string describe(const RegularisationRow& row) {
    return "Regularização " + row.origem + " " + std::to_string(row.regOrigem) + " (entidade " +
           (row.empresa ? std::to_string(*row.empresa) : "") + ", conta " +
           row.contaReg.value_or("") + ")";
}

std::string twoDigits(int month) {
    char buf[8];
    // Month 3 becomes "03", while 12 stays "12".
    std::snprintf(buf, sizeof buf, "%02d", month);
    return buf;
}

} // namespace tcerj::registers::detail
