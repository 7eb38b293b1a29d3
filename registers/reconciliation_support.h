// Pieces the register's operations share: the entities an operation touches, their locks,
// and the names rows and entities are given in messages.
#pragma once

#include "common/date.h"
#include "registers/reconciliation_rows.h"

#include <string>
#include <vector>

namespace tcerj::db {
class Connection;
class Transaction;
} // namespace tcerj::db

namespace tcerj::registers::detail {

struct EntityRef {
    int code = 0;
    std::string name;
    std::optional<std::int64_t> courtCode;
};

// The entity, or every entity for 0, by code; an unknown entity gives none.
std::vector<EntityRef> entitiesOf(db::Transaction& tx, int entity);

// Locks the entities' TABEMPRESA rows in code order (the same order on every workstation, so
// two of them never wait on each other crosswise), waiting for a workstation that holds one.
void lockEntities(db::Transaction& tx, const std::vector<EntityRef>& entities);

// "1 - PREFEITURA MUNICIPAL"
std::string entityLabel(const EntityRef& entity);

// The entities whose ledger is locked for the month.
std::vector<EntityRef> lockedEntities(db::Connection& connection,
                                      const std::vector<EntityRef>& entities, int month);

// Whether the entity has rows of the period in the table.
bool hasRows(db::Transaction& tx, const char* table, int entity, const Date& start,
             const Date& end);

// "Sequencial 7 (entidade 1, conta 1001, 05/03/2018)"
std::string describe(const ReconciliationRow& row);
std::string describe(const RegularisationRow& row);

// "03"
std::string twoDigits(int month);

} // namespace tcerj::registers::detail
