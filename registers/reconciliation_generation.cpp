// "Gerar Dados" of both tabs: the month's rows of the entity replaced, in one transaction,
// by what the accounting suite's procedures CONCILIA_TCE and REGULARIZA_TCE give.
#include "db/connection.h"
#include "db/error.h"
#include "db/result_set.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "registers/reconciliation_register.h"
#include "registers/reconciliation_rules.h"
#include "registers/reconciliation_support.h"
#include "registers/reconciliation_texts.h"

#include <map>

namespace tcerj::registers {

using detail::EntityRef;

namespace {

// Bank accounts whose ledger account has no court code are left out on request.
constexpr const char* kRelatedOnly =
    " AND ((CP.CODIGO_TCE <> '') AND (CP.CODIGO_TCE IS NOT NULL)) ";

// Builds a refused generation: `ok` stays false and `rows` is left unset, so the window shows the
// generation-failed message with the given lines under it.
RegisterOutcome failed(std::vector<std::string> failures) {
    RegisterOutcome out;
    out.message = {texts::kErrorTitle, texts::kGenerationFailed, MessageIcon::Error};
    out.failures = std::move(failures);
    return out;
}

// A month already generated and then locked in the ledger is not replaced: its numbers may
// have reached the court. Answers the refusal, or nothing.
std::optional<RegisterOutcome> refusedWhenLocked(db::Connection& connection, db::Transaction& tx,
                                                 const std::vector<EntityRef>& entities, int month,
                                                 const Period& period, const char* table,
                                                 const char* what) {
    // Only entities that are locked for the month and already hold rows of the period in this
    // table are listed, so a locked month that was never generated can still be generated. The
    // lock is read through the connection and the rows through the transaction.
    std::vector<std::string> refused;
    for (const auto& e : detail::lockedEntities(connection, entities, month))
        if (detail::hasRows(tx, table, e.code, period.start, period.end))
            refused.push_back("Entidade " + detail::entityLabel(e) + ": o mês " +
                              detail::twoDigits(month) +
                              " está travado no Diário e já tem registros gerados.");
    if (refused.empty())
        return std::nullopt;
    RegisterOutcome out;
    // The second line names the register that was kept, e.g. "A Conciliação do mês 03 não foi
    // gerada novamente.", after a carriage return that separates it from the locked-month text.
    out.message = {texts::kLockedTitle,
                   std::string(texts::kMonthLocked) + "\r" + what + " do mês " +
                       detail::twoDigits(month) + " não foi gerada novamente.",
                   MessageIcon::Error};
    out.failures = std::move(refused);
    return out;
}

// Used for ORIGEM_LANCAMENTO so that the stored origin is trimmed the same way as the origins read
// back when regularisations are relinked.
std::optional<std::string> optionalText(db::ResultSet& rs, const char* column) {
    return rs.textTrimmed(column);
}

// A court account that resolved to an empty ledger or bank account is stored as NULL, not as an
// empty string.
std::optional<std::string> nonEmpty(std::string text) {
    if (text.empty())
        return std::nullopt;
    return text;
}

// Ends a generation: all its rows or none of them. The success keeps the title users know.
RegisterOutcome finished(db::Transaction& tx, std::vector<std::string> failures,
                         const char* successText, std::size_t written) {
    // One failed row rolls back the whole transaction, including the delete of the month's earlier
    // rows, so the previous generation stays as it was.
    if (!failures.empty()) {
        tx.rollback();
        return failed(std::move(failures));
    }
    tx.commit();
    RegisterOutcome out;
    out.ok = true;
    out.message = {texts::kErrorTitle, successText, MessageIcon::Information};
    // `rows` counts the rows inserted, not the rows that were deleted before them.
    out.rows = written;
    return out;
}

// The court account of the bank account a procedure row names (both queries give the same
// columns for it).
CourtAccount accountOfRow(const CourtChart& chart, const db::ResultSet& rs) {
    // A null column is passed as an empty text. In the regularisation query these columns come
    // from LEFT JOINs, so they are null for an account without DESCON or CONPLA_TCE rows.
    return chart.resolve(rs.text("CD_CONTACONTABIL").value_or(""),
                         rs.text("NU_SEQUENCIALTC").value_or(""),
                         rs.text("DESCRCORRENTE").value_or(""),
                         rs.text("CONTACORRENTE").value_or(""), rs.text("FONCODIGO").value_or(""));
}

// Each failure line is the row's description followed by the database's own message.
std::string dbFailure(const std::string& row, const db::DbError& e) {
    return row + ": " + e.dbMessage();
}

// Removes the period's rows of the entities from the table; answers the rows removed.
std::size_t deletePeriod(db::Transaction& tx, const char* table,
                         const std::vector<EntityRef>& entities, const Period& period) {
    // Sums the rows each entity's delete affected; the reconciliation generation does not use the
    // count.
    std::size_t removed = 0;
    for (const auto& e : entities)
        removed += tx.execute(std::string("DELETE FROM ") + table +
                                  " WHERE EMPRESA = ? AND DATAREF >= ? AND DATAREF <= ?",
                              {e.code, period.start, period.end});
    return removed;
}

// The origin record (ORIGEM, REG_ORIGEM) of each numbered row a regeneration replaces, by
// entity and number.
using Origin = std::pair<std::string, std::int64_t>;
using ReplacedRows = std::map<int, std::map<std::int64_t, Origin>>;

ReplacedRows originsOfPeriod(db::Transaction& tx, const std::vector<EntityRef>& entities,
                             const Period& period) {
    // Only numbered rows (SEQUENCIAL above 0) are kept, because a row with number 0 has no
    // regularisation linked to it. When two rows of an entity share a number, the one read last
    // takes the number in the map.
    ReplacedRows replaced;
    for (const auto& e : entities) {
        // This must run before the period is deleted, because afterwards the old number-to-origin
        // pairs can no longer be read.
        auto rows = tx.query("SELECT SEQUENCIAL, ORIGEM, REG_ORIGEM FROM CONCILIACAO_RJ "
                             "WHERE EMPRESA = ? AND DATAREF >= ? AND DATAREF <= ? AND "
                             "SEQUENCIAL > 0",
                             {e.code, period.start, period.end});
        while (rows.next())
            replaced[e.code][rows.integer(0).value_or(0)] = {rows.textTrimmed(1).value_or(""),
                                                             rows.integer(2).value_or(0)};
    }
    return replaced;
}

// Regularisations of any month that pointed at a replaced row follow the new row of the same
// origin record, or become orphans when the item is no longer pending: a link never dangles,
// nor lands on another item that took the old number. Each is moved by its own key, from the
// numbers read before any moves, so no move feeds another.
void relinkRegularisations(db::Transaction& tx, const ReplacedRows& replaced,
                           const Period& period) {
    // Only entities that had numbered rows in the replaced period are visited; regularisations of
    // other entities are not touched.
    for (const auto& [entity, oldRows] : replaced) {
        std::map<Origin, std::pair<std::int64_t, std::optional<std::string>>> renewed;
        // Reads the rows the generation just inserted, keyed by their origin record. When two new
        // rows share an origin record, the one read last is used.
        auto fresh = tx.query("SELECT SEQUENCIAL, ORIGEM, REG_ORIGEM, TIPO FROM CONCILIACAO_RJ "
                              "WHERE EMPRESA = ? AND DATAREF >= ? AND DATAREF <= ? AND "
                              "SEQUENCIAL > 0",
                              {entity, period.start, period.end});
        while (fresh.next())
            renewed[{fresh.textTrimmed(1).value_or(""), fresh.integer(2).value_or(0)}] = {
                fresh.integer(0).value_or(0), fresh.text(3)};
        struct Move {
            std::optional<std::string> origem;
            std::optional<std::int64_t> regOrigem;
            std::optional<std::int64_t> sequence;
            std::optional<std::string> tipo;
        };
        std::vector<Move> moves;
        auto links = tx.query("SELECT ORIGEM, REG_ORIGEM, SEQ_CONCILIA FROM REGULARIZACAO_RJ "
                              "WHERE EMPRESA = ? AND SEQ_CONCILIA > 0",
                              {entity});
        while (links.next()) {
            // A link to a number that was not among the replaced rows points at a row of another
            // month or an untouched row, and it is left alone.
            const auto old = oldRows.find(links.integer(2).value_or(0));
            if (old == oldRows.end())
                continue;
            const auto now = renewed.find(old->second);
            // The origin record got its old number back, so this link is already right and costs
            // no update.
            if (now != renewed.end() && now->second.first == links.integer(2))
                continue;
            // No new row carries this origin record, so SEQ_CONCILIA and TIPO are set to NULL and
            // the regularisation becomes an orphan instead of pointing at a number now used by
            // another item.
            if (now == renewed.end())
                moves.push_back({links.text(0), links.integer(1), std::nullopt, std::nullopt});
            else
                moves.push_back(
                    {links.text(0), links.integer(1), now->second.first, now->second.second});
        }
        // The updates run only after every read. IS NOT DISTINCT FROM lets null origins match, and
        // the update changes every regularisation of the entity with that origin record, whatever
        // its month.
        for (const auto& m : moves)
            tx.execute("UPDATE REGULARIZACAO_RJ SET SEQ_CONCILIA = ?, TIPO = ? WHERE EMPRESA = ? "
                       "AND ORIGEM IS NOT DISTINCT FROM ? AND REG_ORIGEM IS NOT DISTINCT FROM ?",
                       {m.sequence, m.tipo, entity, m.origem, m.regOrigem});
    }
}

} // namespace

// Runs in a single transaction: it resolves and locks the entities, refuses locked months, records
// the old numbers, deletes the month, numbers and inserts the procedure's rows, and relinks the
// regularisations. Entity 0 adds no entity filter to the procedure query.
RegisterOutcome ReconciliationRegister::generateReconciliation(const CourtChart& chart, int entity,
                                                               int month, bool relatedOnly) {
    const Period period = monthPeriod(year_, month);
    auto tx = connection_.begin();
    const auto entities = detail::entitiesOf(tx, entity);
    // Nothing has been written yet, so returning here leaves the database unchanged.
    if (entities.empty())
        return failed({"Entidade " + std::to_string(entity) + " não cadastrada."});
    // Another workstation generating or renumbering one of these entities goes first.
    detail::lockEntities(tx, entities);
    // The check comes after lockEntities, so it sees the rows as another workstation's generation
    // left them.
    if (auto refused = refusedWhenLocked(connection_, tx, entities, month, period, "CONCILIACAO_RJ",
                                         "A Conciliação"))
        return *refused;

    // Read before the delete. Relinking needs the number each origin record had before
    // regeneration.
    const auto replaced = originsOfPeriod(tx, entities, period);
    deletePeriod(tx, "CONCILIACAO_RJ", entities, period);

    // The next number of each entity: after every remaining row of the entity, whatever its
    // month, so a regenerated month never reuses a later month's numbers.
    std::map<int, std::int64_t> next;
    for (const auto& e : entities) {
        // MAX is taken over the rows that remain after the delete. For example, if March held
        // 1..40 and April 41..70, regenerating March deletes 1..40 and numbering starts at 71.
        auto rs = tx.query("SELECT COALESCE(MAX(SEQUENCIAL), 0) + 1 FROM CONCILIACAO_RJ "
                           "WHERE EMPRESA = ?",
                           {e.code});
        // COALESCE always returns one row; the fallback to 1 only guards against a missing value.
        next[e.code] = rs.next() ? rs.integer(0).value_or(1) : 1;
    }

    // Items dated in the month (in January also those of earlier years), and the balances
    // that are not zero.
    std::string sql = R"sql(
SELECT OC.GRUPO, OC.NOMEGRUPO, OC.ORIGEM_LANCAMENTO, OC.REG, OC.CONTA,
  CAST(OC.DTLAN AS DATE) AS DTLAN, OC.CHEQN, OC.NOME, DC.EMPRESA, ENT.CODAUDESP,
  DC.RECUR AS DESCRCORRENTE, CP.BALCO AS CD_CONTACONTABIL, CP.CODIGO_TCE AS NU_SEQUENCIALTC,
  DC.FONCODIGO,
  COALESCE(DC.BANCO, '') || COALESCE(DC.AGENCIA, '') || COALESCE(DC.CONTA, '') AS CONTACORRENTE,
  SUM(COALESCE(OC.DEBIT, 0)) AS DEBIT, SUM(COALESCE(OC.CREDI, 0)) AS CREDI,
  SUM(COALESCE(OC.SALDO, 0)) AS SALDO
FROM CONCILIA_TCE(?) OC
INNER JOIN DESCON DC ON DC.CONTA = OC.CONTA
INNER JOIN CONPLA_TCE CP ON CP.BALCO = DC.BALCO_TCE
INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = DC.EMPRESA
WHERE (DC.BALCO NOT LIKE '3111%') AND (OC.GRUPO < 5)
)sql";
    // Parameters must follow the order of the placeholders: the procedure's date, then the
    // optional entity, then the month's start and end, then the January start.
    db::Params params{period.end};
    if (relatedOnly)
        sql += kRelatedOnly;
    if (entity != 0) {
        sql += " AND ENT.EMPRESA = ? ";
        params.emplace_back(entity);
    }
    // Selects group items (GRUPO not 0) dated within the month, or in January also dated before
    // it, or group-0 balances that are not zero. The parentheses opened here are closed at the
    // next append.
    sql += " AND ((OC.GRUPO <> 0 AND ((CAST(OC.DTLAN AS DATE) >= ? AND CAST(OC.DTLAN AS DATE) "
           "<= ?)";
    params.emplace_back(period.start);
    params.emplace_back(period.end);
    if (month == 1) {
        sql += " OR CAST(OC.DTLAN AS DATE) < ?";
        params.emplace_back(period.start);
    }
    sql += ")) OR (OC.GRUPO = 0 AND OC.SALDO <> 0)) ";
    // Grouping by the first fifteen columns sums DEBIT, CREDI and SALDO. The ORDER BY decides the
    // order in which the numbers are handed out.
    sql += "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 "
           "ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15";

    // Prepared on the connection but executed inside the transaction, so every insert belongs to
    // the same commit or rollback.
    auto insert = connection_.prepare(
        "INSERT INTO CONCILIACAO_RJ (SEQUENCIAL, ORIGEM, REG_ORIGEM, EMPRESA, DATALANC, DATACONC, "
        "CONTA, CHEQN, UNIDADE, CONTA_CONTABIL, TIPO, CONTA_CORRENTE, DESCRICAO, VALOR, DATAREF) "
        "VALUES (?, ?, ?, ?, ?, NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    std::vector<std::string> failures;
    std::size_t written = 0;
    auto rs = tx.query(sql, params);
    while (rs.next()) {
        const auto account = accountOfRow(chart, rs);
        const std::string type = reconciliationType(rs.integer("GRUPO"));
        const Decimal amount = reconciliationAmount(type, rs.decimal("DEBIT").value_or(Decimal{}),
                                                    rs.decimal("CREDI").value_or(Decimal{}),
                                                    rs.decimal("SALDO").value_or(Decimal{}));
        const auto empresa = rs.integer("EMPRESA");
        const auto reg = rs.text("REG");
        std::int64_t sequence = 0;
        // Only rows whose REG passes takesSequence get the entity's next number; the others are
        // stored with SEQUENCIAL 0. The counter key is EMPRESA cast to int, and 0 when EMPRESA is
        // null.
        if (takesSequence(reg ? std::optional<std::string_view>(*reg) : std::nullopt))
            sequence = next[static_cast<int>(empresa.value_or(0))]++;
        const auto courtCode = rs.integer("CODAUDESP");
        // DATACONC is stored as NULL, CODAUDESP goes into UNIDADE as text, and every row's DATAREF
        // is the last day of the period.
        const ReconciliationRow row{
            sequence,
            optionalText(rs, "ORIGEM_LANCAMENTO"),
            rs.integer("REG"),
            empresa,
            rs.date("DTLAN"),
            std::nullopt,
            rs.text("CONTA"),
            rs.text("CHEQN"),
            courtCode ? std::optional<std::string>(std::to_string(*courtCode)) : std::nullopt,
            nonEmpty(account.ledgerDigits),
            type,
            nonEmpty(account.bankAccount),
            rs.text("NOME"),
            amount,
            period.end};
        // A failed insert is recorded and the loop continues, so one attempt reports every failing
        // row. The number it had taken stays used, and the later rows keep their numbers.
        try {
            insert.execute(tx,
                           {row.sequencial, row.origem, row.regOrigem, row.empresa, row.dataLanc,
                            row.conta, row.cheqn, row.unidade, row.contaContabil, row.tipo,
                            row.contaCorrente, row.descricao, row.valor, row.dataRef});
            ++written;
        } catch (const db::DbError& e) {
            failures.push_back(dbFailure(detail::describe(row), e));
        }
    }
    // Relinking runs only when every insert succeeded. A failure here is added to the list, so
    // finished still rolls back everything.
    if (failures.empty()) {
        try {
            relinkRegularisations(tx, replaced, period);
        } catch (const db::DbError& e) {
            failures.push_back("Vínculos da regularização: " + e.dbMessage());
        }
    }
    return finished(tx, std::move(failures), texts::kReconciliationGenerated, written);
}

// Follows the same steps as the reconciliation generation, but nothing is renumbered. The month's
// regularisations are deleted and reinserted, each linked to a reconciliation row found by its
// origin record.
RegisterOutcome ReconciliationRegister::generateRegularisation(const CourtChart& chart, int entity,
                                                               int month, bool relatedOnly) {
    const Period period = monthPeriod(year_, month);
    auto tx = connection_.begin();
    const auto entities = detail::entitiesOf(tx, entity);
    if (entities.empty())
        return failed({"Entidade " + std::to_string(entity) + " não cadastrada."});
    detail::lockEntities(tx, entities);
    if (auto refused = refusedWhenLocked(connection_, tx, entities, month, period,
                                         "REGULARIZACAO_RJ", "A Regularização"))
        return *refused;

    deletePeriod(tx, "REGULARIZACAO_RJ", entities, period);

    std::string sql = R"sql(
SELECT A.ORIGEM, A.REG, A.CONTA, A.DATA, A.CHEQN, A.NOME, A.DTREGULARIZA, C.EMPRESA,
  CP.BALCO AS CD_CONTACONTABIL, CP.CODIGO_TCE AS NU_SEQUENCIALTC, C.FONCODIGO,
  C.RECUR AS DESCRCORRENTE,
  COALESCE(C.BANCO, '') || COALESCE(C.AGENCIA, '') || COALESCE(C.CONTA, '') AS CONTACORRENTE,
  SUM(COALESCE(A.CREDI, 0) + COALESCE(A.DEBIT, 0)) AS VALOR
FROM REGULARIZA_TCE(?, ?) A
LEFT JOIN DESCON C ON C.CONTA = A.CONTA
LEFT JOIN CONPLA_TCE CP ON CP.BALCO = C.BALCO_TCE
LEFT JOIN TABEMPRESA ENT ON ENT.EMPRESA = C.EMPRESA
WHERE ((A.DEBIT <> 0) OR (A.CREDI <> 0))
)sql";
    // REGULARIZA_TCE takes the month's start and end, and those fill the first two placeholders.
    db::Params params{period.start, period.end};
    if (relatedOnly)
        sql += kRelatedOnly;
    // An item of an account of no entity belongs to no entity's register.
    if (entity != 0) {
        sql += " AND ENT.EMPRESA = ? ";
        params.emplace_back(entity);
    } else {
        // With the LEFT JOINs, an account missing from DESCON leaves ENT.EMPRESA null, so those
        // items are dropped when all entities are generated.
        sql += " AND ENT.EMPRESA IS NOT NULL ";
    }
    // The thirteen grouped columns sum credit plus debit into VALOR, and rows come out ordered by
    // origin, record, account and date.
    sql += "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 ORDER BY 1, 2, 3, 4";

    // The reconciliation row of the item: of the same entity, the latest up to the month.
    auto link = connection_.prepare(
        "SELECT FIRST 1 SEQUENCIAL, TIPO FROM CONCILIACAO_RJ WHERE ORIGEM = ? AND REG_ORIGEM = ? "
        "AND EMPRESA = ? AND DATAREF <= ? ORDER BY DATAREF DESC, SEQUENCIAL DESC");
    auto insert = connection_.prepare(
        "INSERT INTO REGULARIZACAO_RJ (ORIGEM, REG_ORIGEM, SEQ_CONCILIA, EMPRESA, DATALANC, "
        "COMPETREG, DATAREG, CONTA, CHEQN, DESCRICAO, VALOR, CONTA_CONTABIL, TIPO, "
        "CONTA_CORRENTE, DATAREF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    std::vector<std::string> failures;
    std::size_t written = 0;
    auto rs = tx.query(sql, params);
    while (rs.next()) {
        const auto account = accountOfRow(chart, rs);
        RegularisationRow row;
        row.origem = rs.textTrimmed("ORIGEM").value_or("");
        row.regOrigem = rs.integer("REG").value_or(0);
        row.empresa = rs.integer("EMPRESA");
        row.contaReg = rs.text("CONTA");
        row.competReg = rs.date("DATA");
        row.dataRegulariza = rs.date("DTREGULARIZA");
        row.cheqn = rs.text("CHEQN");
        row.nome = rs.text("NOME");
        // The summed value is rounded to two decimal places before it is stored.
        row.valor = rs.decimal("VALOR").value_or(Decimal{}).rounded(2);
        row.contaContabil = nonEmpty(account.ledgerDigits);
        row.contaCorrente = nonEmpty(account.bankAccount);
        {
            auto linked = link.query(tx, {row.origem, row.regOrigem, row.empresa, period.end});
            // When no reconciliation row matches, seqConcilia and storedTipo keep the values
            // RegularisationRow starts with.
            if (linked.next()) {
                row.seqConcilia = linked.integer(0);
                row.storedTipo = linked.textTrimmed(1);
            }
        }
        try {
            // competReg fills both DATALANC and COMPETREG. TIPO takes the type of the linked
            // reconciliation row.
            insert.execute(tx, {row.origem, row.regOrigem, row.seqConcilia, row.empresa,
                                row.competReg, row.competReg, row.dataRegulariza, row.contaReg,
                                row.cheqn, row.nome, row.valor, row.contaContabil, row.storedTipo,
                                row.contaCorrente, period.end});
            ++written;
        } catch (const db::DbError& e) {
            failures.push_back(dbFailure(detail::describe(row), e));
        }
    }
    return finished(tx, std::move(failures), texts::kRegularisationGenerated, written);
}

} // namespace tcerj::registers
