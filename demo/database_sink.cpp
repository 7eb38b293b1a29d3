/*
 * Loads generated rows through one prepared INSERT per open table. All tables share one
 * transaction, which is committed every rowsPerTransaction rows and begun again lazily. finish
 * commits the tail. Destroying the sink with rows pending rolls them back through the Transaction
 * destructor.
 */
#include "demo/database_sink.h"

#include "common/error.h"

#include <type_traits>

namespace tcerj::demo {

db::Param toParam(const Value& value) {
    return std::visit(
        [](const auto& v) -> db::Param {
            using T = std::decay_t<decltype(v)>;
            // Null becomes an empty parameter and a TextBlob passes its text; every other
            // alternative goes to Param as it is.
            if constexpr (std::is_same_v<T, Null>)
                return db::Param{};
            else if constexpr (std::is_same_v<T, TextBlob>)
                return db::Param{v.text};
            else
                return db::Param{v};
        },
        value);
}

DatabaseSink::DatabaseSink(db::Connection& connection, std::int64_t rowsPerTransaction)
    : connection_(connection), rowsPerTransaction_(rowsPerTransaction) {}

DatabaseSink::~DatabaseSink() = default; // an unfinished load is rolled back

db::Transaction& DatabaseSink::transaction() {
    // A fresh transaction is begun when none is held or the held one reports itself inactive.
    if (!transaction_ || !transaction_->isActive())
        transaction_.emplace(connection_.begin());
    return *transaction_;
}

int DatabaseSink::openTable(const std::string& table, const std::vector<std::string>& columns) {
    std::string sql = "INSERT INTO " + table + " (";
    std::string marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Columns {"A", "B"} on table T give INSERT INTO T (A, B) VALUES (?, ?).
        sql += (i ? ", " : "") + columns[i];
        marks += i ? ", ?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    open_.emplace(next_, Open{table, connection_.prepare(sql)});
    return next_++;
}

void DatabaseSink::row(int table, const Row& values) {
    // at() throws for an id never opened or already closed.
    auto& open = open_.at(table);
    db::Params params;
    params.reserve(values.size());
    for (const auto& v : values)
        params.push_back(toParam(v));
    try {
        open.insert.execute(transaction(), params);
    } catch (const std::exception& e) {
        throw UserError("Falha ao gravar uma linha de " + open.table + ": " + e.what());
    }
    ++rows_;
    // With the default of 50000, the 50000th row commits. A limit of 1 or less commits after every
    // row.
    if (++pending_ >= rowsPerTransaction_) {
        transaction_->commit();
        pending_ = 0;
    }
    if (progress_ && progressEvery_ > 0 && rows_ % progressEvery_ == 0)
        progress_(rows_);
}

void DatabaseSink::closeTable(int table) {
    open_.erase(table);
}

void DatabaseSink::finish() {
    if (transaction_ && transaction_->isActive())
        transaction_->commit();
    pending_ = 0;
}

void DatabaseSink::onProgress(std::int64_t every, std::function<void(std::int64_t)> callback) {
    progressEvery_ = every;
    progress_ = std::move(callback);
}

} // namespace tcerj::demo
