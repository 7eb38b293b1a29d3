// Small text tools for picking names out of database and runtime messages. They work on
// bytes of UTF-8 text, count characters as code points, and never throw: a piece that
// cannot be found comes back empty (std::nullopt) so the caller can fall back to the
// plain message.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tcerj::errtext {

// Blanks around the parts of a message: spaces, tabs, form and line feeds, carriage returns.
inline constexpr std::string_view kMessageBlanks = " \t\f\v\r\n";

bool contains(std::string_view text, std::string_view part);

// Byte offset reached after stepping over `count` characters from `from`, or nullopt when
// the text ends first (landing exactly on the end is allowed).
std::optional<std::size_t> skipChars(std::string_view text, std::size_t from, std::size_t count);

// The text without its last `count` characters, or nullopt when it has fewer.
std::optional<std::string_view> dropLastChars(std::string_view text, std::size_t count);

// The text between the first quote (' or ") at or after `from` and the next quote of the
// same kind.
std::optional<std::string_view> quotedAfter(std::string_view text, std::size_t from);

// From `from` up to and including the next double quote.
std::optional<std::string_view> throughNextDoubleQuote(std::string_view text, std::size_t from);

// The name that follows a keyword such as "unknown": one separator character is stepped
// over, then further line breaks, blanks and the "-" that Firebird puts before each
// continuation line; the name runs to the next line break. Empty when nothing follows.
std::string_view nameAfterKeyword(std::string_view text, std::size_t keywordEnd);

} // namespace tcerj::errtext
