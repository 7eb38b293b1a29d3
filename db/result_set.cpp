/*
 * Decodes the rows of a Firebird query from the client's raw message buffer. detail::CursorState
 * owns the cursor, the current row's bytes, a queue of rows read ahead and, when ownsTransaction
 * is set, its own transaction. ResultSet is a thin handle: next() drives CursorState::fetch, and
 * every typed reader goes through CursorState::field, which checks that a row is current and the
 * column exists. Each reader checks the column's SQL type against the conversions it allows, then
 * the NULL indicator, and only then copies the value out at the field's offset.
 */
#include "db/result_set.h"

#include "common/ascii.h"
#include "db/firebird/client.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace tcerj::db {
namespace detail {

using namespace Firebird;

// A destructor must not throw, so a failing finish() is swallowed here. Any cursor still held is
// released, and a still-owned transaction is rolled back, falling back to forget() if the rollback
// also throws.
CursorState::~CursorState() {
    try {
        finish();
    } catch (...) {
        if (cursor) {
            cursor->release();
            cursor = nullptr;
        }
        if (ownsTransaction && transaction) {
            try {
                transaction->rollback();
            } catch (...) {
                transaction->forget();
            }
        }
    }
}

// Closes the cursor and ends a transaction of its own. Reading the rows changed nothing, so
// that transaction commits.
void CursorState::finish() {
    // The flags are cleared before anything can throw, so after a failed close the state still
    // reports no row and later fetch() calls return at once.
    finished = true;
    onRow = false;
    ahead.clear();
    if (cursor) {
        // The member is cleared before close(), so a throw cannot leave it pointing at an
        // interface the handlers below release, and a second finish() skips this block.
        IResultSet* c = cursor;
        cursor = nullptr;
        try {
            Status st;
            statement->session->att();
            c->close(st.get()); // releases the interface on success
        } catch (const FbException& e) {
            c->release();
            throw toDbError(e);
        } catch (...) {
            c->release();
            throw;
        }
    }
    // Cleared before commit(), so finish() repeated by close() and then the destructor commits at
    // most once.
    if (ownsTransaction) {
        ownsTransaction = false;
        transaction->commit();
    }
}

// Serves rows in order: first the single prefetched row of a singleton result, then rows queued by
// rowsLeftWithin, then fresh fetches from the cursor. Any fetch result other than OK ends the
// cursor through finish().
void CursorState::fetch() {
    if (finished) {
        onRow = false;
        return;
    }
    // For a singleton the one row already sits in buffer, so the first call only exposes it.
    if (singleton) {
        singleton = false;
        onRow = true;
        return;
    }
    if (!ahead.empty()) {
        // Swapping moves the queued row into buffer without copying; the old row's bytes go into
        // the front slot, which is then dropped.
        buffer.swap(ahead.front());
        ahead.pop_front();
        onRow = true;
        return;
    }
    // A cursor that rowsLeftWithin found exhausted is not fetched again; the state just finishes.
    if (!cursor || drained) {
        finish();
        return;
    }
    int result = 0;
    try {
        Status st;
        statement->session->att();
        result = cursor->fetchNext(st.get(), buffer.data());
    } catch (const FbException& e) {
        throw toDbError(e);
    }
    if (result == IStatus::RESULT_OK)
        onRow = true;
    else
        finish();
}

// Counts by reading ahead: each extra row is fetched into its own vector of the message size and
// queued. The loop stops when one more row would exceed the budget, so learning the end needs room
// for one row more than remains. Example: with 100-byte rows and a budget of 350, three rows are
// queued, the next check needs 400 bytes, and unless a fetch has already come back empty the
// answer is nothing.
std::optional<std::size_t> CursorState::rowsLeftWithin(std::size_t byteBudget) {
    // Taken before the checks below; it counts the row next() last returned, which can still be
    // read.
    const std::size_t current = onRow ? 1 : 0;
    if (finished)
        return 0;
    // The unexposed singleton row is the only row left.
    if (singleton)
        return 1;
    // At least 1, so a zero-length message still lets the budget bound the loop.
    const std::size_t rowBytes = std::max<std::size_t>(buffer.size(), 1);
    while (!drained && cursor && (ahead.size() + 1) * rowBytes <= byteBudget) {
        std::vector<unsigned char> row(buffer.size());
        int result = 0;
        try {
            Status st;
            statement->session->att();
            result = cursor->fetchNext(st.get(), row.data());
        } catch (const FbException& e) {
            throw toDbError(e);
        }
        if (result == IStatus::RESULT_OK)
            ahead.push_back(std::move(row));
        else
            drained = true;
    }
    // Only a known end gives a count; otherwise the queued rows stay for next() to return.
    if (drained || !cursor)
        return current + ahead.size();
    return std::nullopt;
}

// Every typed reader goes through here, so reading before the first next(), after the last row, or
// past the last column throws.
const Field& CursorState::field(std::size_t column) const {
    if (!onRow)
        throw layerError("Leitura fora de uma linha do resultado: " + statement->sql);
    if (column >= statement->outFields.size())
        throw layerError("Coluna " + std::to_string(column) +
                         " inexistente no resultado: " + statement->sql);
    return statement->outFields[column];
}

// The null indicator is a 16-bit value at its own offset in the message, and any non-zero value
// means NULL.
bool CursorState::isNull(std::size_t column) const {
    const Field& f = field(column);
    std::int16_t indicator = 0;
    std::memcpy(&indicator, buffer.data() + f.nullOffset, sizeof indicator);
    return indicator != 0;
}

// The buffer holds only the blob's id. The content is read in segments of up to 65535 bytes,
// through the cursor's transaction, and appended until getSegment returns something other than OK
// or SEGMENT (a partial segment).
std::string CursorState::readBlob(std::size_t column) const {
    const Field& f = field(column);
    ISC_QUAD id{};
    std::memcpy(&id, buffer.data() + f.offset, sizeof id);
    std::string content;
    Status st;
    IBlob* blob = nullptr;
    try {
        blob = statement->session->att()->openBlob(st.get(), transaction->tra(), &id, 0, nullptr);
        std::string segment(65535, '\0');
        for (;;) {
            unsigned got = 0;
            const int r = blob->getSegment(st.get(), static_cast<unsigned>(segment.size()),
                                           segment.data(), &got);
            if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT)
                break;
            content.append(segment.data(), got);
        }
        blob->close(st.get());
    } catch (const FbException& e) {
        if (blob)
            blob->release();
        throw toDbError(e);
    }
    return content;
}

} // namespace detail

namespace {

using detail::Field;
using detail::isExactType;
using detail::isTextType;

// Copies a T out of the row at the field's data offset; memcpy reads it without assuming
// alignment.
template <typename T> T get(const std::vector<unsigned char>& buffer, const Field& f) {
    T value;
    std::memcpy(&value, buffer.data() + f.offset, sizeof value);
    return value;
}

// Firebird type names, used only in conversion error messages.
const char* typeName(const Field& f) {
    switch (f.type) {
    case SQL_TEXT:
        return "CHAR";
    case SQL_VARYING:
        return "VARCHAR";
    case SQL_SHORT:
        return "SMALLINT";
    case SQL_LONG:
        return "INTEGER";
    case SQL_INT64:
        return "BIGINT";
    case SQL_FLOAT:
        return "FLOAT";
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return "DOUBLE PRECISION";
    case SQL_TYPE_DATE:
        return "DATE";
    case SQL_TYPE_TIME:
        return "TIME";
    case SQL_TIMESTAMP:
        return "TIMESTAMP";
    case SQL_BLOB:
        return "BLOB";
    case SQL_BOOLEAN:
        return "BOOLEAN";
    default:
        return "desconhecido";
    }
}

// Exact column value as units and Firebird scale (power of ten).
Decimal exactValue(const std::vector<unsigned char>& buffer, const Field& f) {
    // SMALLINT and INTEGER are read at their stored width, and every other exact type as 64 bits.
    // Firebird scales are zero or negative: NUMERIC(15,2) has scale -2, so a stored 12345 goes to
    // fromScaled with 2.
    Int128 units = 0;
    if (f.type == SQL_SHORT)
        units = get<std::int16_t>(buffer, f);
    else if (f.type == SQL_LONG)
        units = get<std::int32_t>(buffer, f);
    else
        units = get<std::int64_t>(buffer, f);
    return Decimal::fromScaled(units, -f.scale);
}

// FLOAT is 32 bits in the message; any other floating type is read as a double.
double floatingValue(const std::vector<unsigned char>& buffer, const Field& f) {
    if (f.type == SQL_FLOAT)
        return get<float>(buffer, f);
    return get<double>(buffer, f);
}

bool isFloating(const Field& f) {
    return f.type == SQL_FLOAT || f.type == SQL_DOUBLE || f.type == SQL_D_FLOAT;
}

} // namespace

ResultSet::ResultSet(std::shared_ptr<detail::CursorState> state) : state_(std::move(state)) {}
ResultSet::ResultSet(ResultSet&&) noexcept = default;
ResultSet& ResultSet::operator=(ResultSet&&) noexcept = default;
ResultSet::~ResultSet() = default;

std::optional<std::size_t> ResultSet::rowsLeftWithin(std::size_t byteBudget) {
    return state_->rowsLeftWithin(byteBudget);
}

// Returns whether a row is now current; false once the query is exhausted, by which time fetch()
// has already finished the cursor.
bool ResultSet::next() {
    state_->fetch();
    return state_->onRow;
}

// A moved-from handle has no state, so closing it does nothing.
void ResultSet::close() {
    if (state_)
        state_->finish();
}

const std::vector<Column>& ResultSet::columns() const {
    return state_->statement->columns;
}

// Aliases are searched before names, both ignoring case, so an alias wins over another column's
// name: in SELECT A AS B, B AS C, the name B finds column 0.
std::optional<std::size_t> ResultSet::findColumn(std::string_view name) const {
    const auto& cols = columns();
    for (std::size_t i = 0; i < cols.size(); ++i)
        if (equalsIgnoringCase(cols[i].alias, name))
            return i;
    for (std::size_t i = 0; i < cols.size(); ++i)
        if (equalsIgnoringCase(cols[i].name, name))
            return i;
    return std::nullopt;
}

std::size_t ResultSet::columnIndex(std::string_view name) const {
    if (const auto i = findColumn(name))
        return *i;
    throw layerError("Coluna \"" + std::string(name) +
                     "\" inexistente no resultado: " + state_->statement->sql);
}

bool ResultSet::isNull(std::size_t column) const {
    return state_->isNull(column);
}

namespace {

// Type mismatches raise DbConversionError naming the column's alias and its Firebird type.
[[noreturn]] void cannotRead(const Column& c, const Field& f, const char* as) {
    throw DbConversionError("A coluna \"" + c.alias + "\" (" + typeName(f) +
                            ") não pode ser lida como " + as + ".");
}

[[noreturn]] void notA(const Column& c, const std::string& value, const char* what) {
    throw DbConversionError("O valor \"" + value + "\" da coluna \"" + c.alias + "\" não é " +
                            what + ".");
}

} // namespace

// CHAR returns its full declared length, trailing blanks included. VARCHAR stores a 16-bit length
// first, so its bytes start two bytes after the offset.
std::optional<std::string> ResultSet::bytes(std::size_t column) const {
    const Field& f = state_->field(column);
    if (!isTextType(f.type) && f.type != SQL_BLOB)
        cannotRead(columns()[column], f, "bytes");
    if (isNull(column))
        return std::nullopt;
    const auto& buf = state_->buffer;
    if (f.type == SQL_TEXT)
        return std::string(reinterpret_cast<const char*>(buf.data() + f.offset), f.length);
    if (f.type == SQL_VARYING) {
        const auto n = get<std::uint16_t>(buf, f);
        return std::string(reinterpret_cast<const char*>(buf.data() + f.offset + 2), n);
    }
    // Any other type reaching here is a blob, which is read whole.
    return state_->readBlob(column);
}

// Exact numbers are written as plain digits with their scale; text and blob bytes go through
// detail::fromDbText.
std::optional<std::string> ResultSet::text(std::size_t column) const {
    const Field& f = state_->field(column);
    if (!isTextType(f.type) && f.type != SQL_BLOB && !isExactType(f.type))
        cannotRead(columns()[column], f, "texto");
    if (isNull(column))
        return std::nullopt;
    if (isExactType(f.type))
        return exactValue(state_->buffer, f).toPlainString();
    return detail::fromDbText(*bytes(column));
}

// Only spaces are trimmed, and only on the right; tabs and leading blanks remain.
std::optional<std::string> ResultSet::textTrimmed(std::size_t column) const {
    auto s = text(column);
    if (s)
        s->resize(trimmedRight(*s, " ").size());
    return s;
}

std::optional<std::int64_t> ResultSet::integer(std::size_t column) const {
    const Field& f = state_->field(column);
    const Column& c = columns()[column];
    if (!isExactType(f.type) && !isTextType(f.type))
        cannotRead(c, f, "número inteiro");
    if (isNull(column))
        return std::nullopt;
    // The value must be unchanged by rounding to no decimals and must fit in 64 bits: a NUMERIC
    // 12.00 reads as 12, while 12.50 fails.
    if (isExactType(f.type)) {
        const Decimal d = exactValue(state_->buffer, f);
        const Decimal whole = d.rounded(0);
        if (whole != d || whole.units() < std::numeric_limits<std::int64_t>::min() ||
            whole.units() > std::numeric_limits<std::int64_t>::max())
            notA(c, d.toPlainString(), "um número inteiro");
        return static_cast<std::int64_t>(whole.units());
    }
    // Text must hold only an integer, apart from surrounding spaces and tabs: " 42 " reads as 42,
    // while "42a", "4.2" and an empty or blank text fail.
    const std::string s = *text(column);
    const std::string_view t = trimmed(s, " \t");
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        notA(c, s, "um número inteiro");
    return v;
}

std::optional<Decimal> ResultSet::decimal(std::size_t column) const {
    const Field& f = state_->field(column);
    const Column& c = columns()[column];
    if (!isExactType(f.type) && !isTextType(f.type) && !isFloating(f))
        cannotRead(c, f, "número");
    if (isNull(column))
        return std::nullopt;
    if (isExactType(f.type))
        return exactValue(state_->buffer, f);
    // Text is parsed after trimming spaces and tabs; text that does not parse fails, reported as
    // it was read.
    if (isTextType(f.type)) {
        const std::string s = *text(column);
        if (auto d = Decimal::parse(trimmed(s, " \t")))
            return d;
        notA(c, s, "um número");
    }
    // The shortest decimal text that reads back as the same floating value: what was stored.
    const double v = floatingValue(state_->buffer, f);
    // A FLOAT is formatted at float precision, so a stored 0.1f gives "0.1" rather than the digits
    // of its widened double. If formatting fails or the text does not parse, the error shows the
    // value through std::to_string.
    char buf[400];
    const auto [end, ec] =
        f.type == SQL_FLOAT
            ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), std::chars_format::fixed)
            : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::optional<Decimal> d;
    if (ec == std::errc())
        d = Decimal::parse(std::string_view(buf, static_cast<std::size_t>(end - buf)));
    if (!d)
        notA(c, std::to_string(v), "um número exato");
    return d;
}

std::optional<double> ResultSet::real(std::size_t column) const {
    const Field& f = state_->field(column);
    if (!isFloating(f))
        cannotRead(columns()[column], f, "número de ponto flutuante");
    if (isNull(column))
        return std::nullopt;
    return floatingValue(state_->buffer, f);
}

std::optional<Date> ResultSet::date(std::size_t column) const {
    const Field& f = state_->field(column);
    if (f.type != SQL_TYPE_DATE && f.type != SQL_TIMESTAMP)
        cannotRead(columns()[column], f, "data");
    if (isNull(column))
        return std::nullopt;
    // For a TIMESTAMP only the date half is used; decodeDate turns Firebird's day number into
    // year, month and day.
    const ISC_DATE d = f.type == SQL_TYPE_DATE
                           ? get<ISC_DATE>(state_->buffer, f)
                           : get<ISC_TIMESTAMP>(state_->buffer, f).timestamp_date;
    unsigned y = 0, m = 0, day = 0;
    detail::util()->decodeDate(d, &y, &m, &day);
    return Date{static_cast<int>(y), static_cast<int>(m), static_cast<int>(day)};
}

std::optional<DateTime> ResultSet::dateTime(std::size_t column) const {
    const Field& f = state_->field(column);
    if (f.type != SQL_TYPE_DATE && f.type != SQL_TIMESTAMP)
        cannotRead(columns()[column], f, "data e hora");
    if (isNull(column))
        return std::nullopt;
    // ISC_TIME counts tenths of a millisecond, hence the division by 10: noon is 432000000 units,
    // or 43200000 ms. A DATE keeps midnight.
    DateTime result{*date(column), 0};
    if (f.type == SQL_TIMESTAMP)
        result.msecOfDay =
            static_cast<std::int32_t>(get<ISC_TIMESTAMP>(state_->buffer, f).timestamp_time / 10);
    return result;
}

std::optional<std::int32_t> ResultSet::time(std::size_t column) const {
    const Field& f = state_->field(column);
    if (f.type != SQL_TYPE_TIME)
        cannotRead(columns()[column], f, "hora");
    if (isNull(column))
        return std::nullopt;
    // Tenths of a millisecond divided down to milliseconds, as in dateTime.
    return static_cast<std::int32_t>(get<ISC_TIME>(state_->buffer, f) / 10);
}

std::optional<bool> ResultSet::boolean(std::size_t column) const {
    const Field& f = state_->field(column);
    if (f.type != SQL_BOOLEAN && !isExactType(f.type))
        cannotRead(columns()[column], f, "lógico");
    if (isNull(column))
        return std::nullopt;
    // Exact columns count any non-zero value as true, scale included, so 0.00 is false and 0.01 is
    // true.
    if (f.type == SQL_BOOLEAN)
        return get<unsigned char>(state_->buffer, f) != 0;
    return !exactValue(state_->buffer, f).isZero();
}

} // namespace tcerj::db
