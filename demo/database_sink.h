// Sends generated rows to a database: one prepared INSERT per table, large transactions
// committed every so many rows, so millions of rows load in minutes.
#pragma once

#include "db/connection.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "demo/generator/row_sink.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace tcerj::demo {

class DatabaseSink : public RowSink {
public:
    explicit DatabaseSink(db::Connection& connection, std::int64_t rowsPerTransaction = 50000);
    ~DatabaseSink() override;

    int openTable(const std::string& table, const std::vector<std::string>& columns) override;
    void row(int table, const Row& values) override;
    void closeTable(int table) override;

    // Commits what is pending; call once the generator is done.
    void finish();

    std::int64_t rows() const { return rows_; }
    // Called every `every` rows with the running count (progress messages).
    void onProgress(std::int64_t every, std::function<void(std::int64_t)> callback);

private:
    struct Open {
        std::string table;
        db::Statement insert;
    };
    db::Transaction& transaction();

    db::Connection& connection_;
    std::int64_t rowsPerTransaction_;
    std::optional<db::Transaction> transaction_;
    std::map<int, Open> open_;
    int next_ = 0;
    std::int64_t rows_ = 0;
    std::int64_t pending_ = 0;
    std::int64_t progressEvery_ = 0;
    std::function<void(std::int64_t)> progress_;
};

db::Param toParam(const Value& value);

} // namespace tcerj::demo
