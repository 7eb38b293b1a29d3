/*
 * Writes and reads a list of recorded queries as a text stream of length-prefixed fields. Each
 * query becomes an F field (file), a Q field (SQL), one field per bound parameter tagged by its
 * type, and a closing E field. saveQueries turns each parameter variant into text with std::visit.
 * loadQueries reads the fields back in the same order, rebuilds each parameter from its tag until
 * it meets E, and repeats until end of file. The framing lives only in put and get, so both sides
 * depend on them agreeing.
 */
#include "bench/query_file.h"

#include <fstream>
#include <stdexcept>

namespace tcerj::bench {
namespace {

// Length-prefixed fields: "<tag> <length>\n<bytes>\n", so any text survives.
void put(std::ostream& out, char tag, const std::string& bytes) {
    out << tag << ' ' << bytes.size() << '\n' << bytes << '\n';
}

// Reads back one field written by put: the tag, the decimal length, a newline, exactly that many
// bytes, and a newline that must follow. Any mismatch throws, so a truncated file stops the load
// instead of shifting later fields. Example: "S 3\nabc\n" gives {'S', "abc"}.
std::pair<char, std::string> get(std::istream& in) {
    char tag = 0;
    std::size_t size = 0;
    if (!(in >> tag >> size) || in.get() != '\n')
        throw std::runtime_error("arquivo de consultas danificado");
    // The length, not a delimiter, ends the bytes, so they may contain newlines.
    std::string bytes(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (in.get() != '\n')
        throw std::runtime_error("arquivo de consultas danificado");
    return {tag, bytes};
}

// Numbers are not zero-padded: month 3 and day 5 are written as "3" and "5", which the %d
// conversions in parseDate read back.
std::string dateText(const Date& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// Throws unless all three integers convert; text after the day is not checked.
Date parseDate(const std::string& text) {
    Date d{};
    if (std::sscanf(text.c_str(), "%d-%d-%d", &d.year, &d.month, &d.day) != 3)
        throw std::runtime_error("data inválida no arquivo de consultas");
    return d;
}

} // namespace

void saveQueries(const std::filesystem::path& path, const std::vector<RecordedQuery>& queries) {
    std::ofstream out(path, std::ios::binary);
    for (const auto& q : queries) {
        put(out, 'F', q.file);
        put(out, 'Q', q.sql);
        for (const auto& p : q.params) {
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    // if constexpr keeps one branch per variant alternative, so the throwing else
                    // is compiled only for a type not listed above.
                    if constexpr (std::is_same_v<T, std::monostate>)
                        put(out, 'N', "");
                    else if constexpr (std::is_same_v<T, std::string>)
                        put(out, 'S', v);
                    else if constexpr (std::is_same_v<T, std::int64_t>)
                        put(out, 'I', std::to_string(v));
                    else if constexpr (std::is_same_v<T, Decimal>)
                        put(out, 'M', v.toPlainString());
                    else if constexpr (std::is_same_v<T, Date>)
                        put(out, 'D', dateText(v));
                    else if constexpr (std::is_same_v<T, bool>)
                        put(out, 'B', v ? "1" : "0");
                    else
                        throw std::runtime_error(
                            "tipo de valor não gravável no arquivo de consultas");
                },
                p.value());
        }
        // E closes the parameter list, so a query with no parameters is still a complete record.
        put(out, 'E', "");
    }
    // A failed open or any failed write sets the stream's state, and later writes do nothing, so a
    // single check here catches them all.
    if (!out)
        throw std::runtime_error("não foi possível gravar " + path.string());
}

std::vector<RecordedQuery> loadQueries(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("não foi possível ler " + path.string());
    std::vector<RecordedQuery> queries;
    // Reaching end of file right after an E field ends the loop cleanly; a record cut short throws
    // inside get.
    while (in.peek() != std::char_traits<char>::eof()) {
        RecordedQuery q;
        // The tags of the first two fields are not checked: the first field is taken as the file
        // and the second as the SQL.
        q.file = get(in).second;
        q.sql = get(in).second;
        for (;;) {
            auto [tag, bytes] = get(in);
            if (tag == 'E')
                break;
            switch (tag) {
            case 'N':
                q.params.emplace_back();
                break;
            case 'S':
                q.params.emplace_back(bytes);
                break;
            case 'I':
                // stoll throws for non-numeric text or a value out of range.
                q.params.emplace_back(static_cast<std::int64_t>(std::stoll(bytes)));
                break;
            case 'M':
                q.params.emplace_back(*Decimal::parse(bytes));
                break;
            case 'D':
                q.params.emplace_back(parseDate(bytes));
                break;
            case 'B':
                // Any text other than "1" reads back as false.
                q.params.emplace_back(bytes == "1");
                break;
            default:
                throw std::runtime_error("arquivo de consultas danificado");
            }
        }
        queries.push_back(std::move(q));
    }
    return queries;
}

} // namespace tcerj::bench
