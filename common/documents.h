// Brazilian document numbers (CPF of a person, CNPJ of a company) and ledger account kinds.
#pragma once

#include <string>
#include <string_view>

namespace tcerj {

// The digits of the text checked as a CPF (11 digits) or a CNPJ (14 digits) by their
// modulus-11 check digits. Any other count is not valid; repeated digits are not rejected.
bool isValidCpfCnpj(std::string_view text);
// A person's CPF as typed in a form: digits with the usual '.', '-' and spaces only, eleven
// digits, not one digit repeated, and its two check digits right.
bool isValidTypedCpf(std::string_view text);
// `second` for a CNPJ (14 digits), `first` for anything else.
std::string personKind(std::string_view document, std::string_view first, std::string_view second);
// "1", "2", "3" or "9" by the leading digits of the account code as given.
std::string accountKindCode(std::string_view account);

} // namespace tcerj
