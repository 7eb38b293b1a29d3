/*
 * Writes both bank registers through one context and numbers book entries and statement entries
 * each from 1, in the order they are written.
 */
#include "demo/generator/bank_books.h"

namespace tcerj::demo {

BankBooks::BankBooks(Context& ctx)
    : ctx_(ctx),
      book_(ctx.sink, "ORDCAI",
            {"SEQ_ORDCAI", "CONTA", "DTLAN", "CHEQN", "NOME", "CREDI", "DEBIT", "DTCONCILIA"}),
      statement_(
          ctx.sink, "ORDCAIBANCO",
          {"NLANC", "CONTA", "DTCONCILIA", "CHEQN", "NOME", "DEBIT", "CREDI", "DTCONTABILIZADO"}) {}

void BankBooks::book(const std::string& conta, const Date& date, const std::string& cheque,
                     const std::string& name, const Decimal& in, const Decimal& out,
                     const std::optional<Date>& matched) {
    // Cheque numbers are cut to 6 characters and names to 50 characters. A pending entry gets a
    // NULL DTCONCILIA.
    book_.row({++bookSeq_, conta, date, cheque.substr(0, 6), ctx_.text(name, 50), in, out,
               matched ? Value{*matched} : Value{Null{}}});
}

void BankBooks::statementOnly(const std::string& conta, const Date& date, const std::string& doc,
                              const std::string& name, const Decimal& in, const Decimal& out,
                              const std::optional<Date>& booked) {
    statement_.row({++statementSeq_, conta, date, doc.substr(0, 6), ctx_.text(name, 50), out, in,
                    booked ? Value{*booked} : Value{Null{}}});
    // A booked statement entry also gets a book entry on the booked day, matched on that same day,
    // so it does not stay pending.
    if (booked)
        book(conta, *booked, doc, name, in, out, booked);
}

std::optional<Date> BankBooks::matchDay(const Date& date) {
    // About 3% of entries stay pending. The rest clear 0 to 8 days later, unless that day falls in
    // the next year.
    if (ctx_.chance(3))
        return std::nullopt;
    const Date d = Date::fromSerial(date.serial() + ctx_.between(0, 8));
    if (d.year > ctx_.year())
        return std::nullopt;
    return d;
}

} // namespace tcerj::demo
