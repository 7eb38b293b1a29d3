// The treasury's book of each bank account (ORDCAI) and the statement entries the bank made
// on its own (ORDCAIBANCO). CREDI is money in, DEBIT money out on both.
#pragma once

#include "demo/generator/context.h"
#include "demo/generator/table_writer.h"

#include <optional>
#include <string>

namespace tcerj::demo {

class BankBooks {
public:
    explicit BankBooks(Context& ctx);

    // A book entry; matched = the day it appeared on the statement (none = still pending).
    void book(const std::string& conta, const Date& date, const std::string& cheque,
              const std::string& name, const Decimal& in, const Decimal& out,
              const std::optional<Date>& matched);

    // A statement entry the books do not have yet; booked = the day it was taken into the
    // books (a matched book entry is then written on that day).
    void statementOnly(const std::string& conta, const Date& date, const std::string& doc,
                       const std::string& name, const Decimal& in, const Decimal& out,
                       const std::optional<Date>& booked);

    // A statement day a few days after the book date, or none when it falls after the
    // year's end or the item is to stay pending.
    std::optional<Date> matchDay(const Date& date);

private:
    Context& ctx_;
    TableWriter book_;
    TableWriter statement_;
    std::int64_t bookSeq_ = 0;
    std::int64_t statementSeq_ = 0;
};

} // namespace tcerj::demo
