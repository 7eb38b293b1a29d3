/*
 * Finds who holds a signature role for an entity, and builds the entity caption for reports. Roles
 * are positions in signatureRoles(). Positions 1 to 5 are read as named columns of the entity's
 * TABEMPRESA row, through kOfficers. The later positions are read from the first RESPONSAVEIS row
 * whose TIPO_RESP equals the role's text. Both lookups turn the entity code into a number through
 * signatureEntityKey and then entityNumber, so "0007" and "7" reach the same rows.
 */
#include "app/signature_roles.h"

#include "app/signatures.h"
#include "db/connection.h"
#include "db/result_set.h"

#include <cstdlib>

namespace tcerj {
namespace {

// The entity register's officers: role, then its name, position and CPF columns.
struct Officer {
    const char* role;
    const char* nome;
    const char* cargo;
    const char* cpf;
};

// Entry i serves role i + 1, so this order must stay that of positions 1 to 5 of signatureRoles().
// Its column names are pasted into the SQL text.
constexpr Officer kOfficers[] = {
    {"AUTORIDADE", "NOME_AUTORID", "CARGO_AUTORID", "CPF_AUTORID"},
    {"CONTADOR", "NOME_CONT", "CARGO_CONTADOR", "CPF_CONT"},
    {"TESOUREIRO", "NOME_TESOU", "CARGO_TESOU", "CPF_TESOU"},
    {"AUTORIZADOR DE DESPESA", "NOME_ORDENA", "CARGO_ORDENA", "CPF_ORDENA"},
    {"SECRETÁRIO DE FINANÇAS", "NOME_FINAN", "CARGO_FINAN", "CPF_FINAN"},
};

// The key must be one to nine digits, which always fits a long long. Any other character, as in
// "7A", gives nothing, so no query runs.
std::optional<long long> entityNumber(std::string_view entityCode) {
    const std::string key = signatureEntityKey(entityCode);
    if (key.empty() || key.size() > 9 || key.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::atoll(key.c_str());
}

} // namespace

const std::vector<std::string>& signatureRoles() {
    static const std::vector<std::string> roles = {"",
                                                   "AUTORIDADE",
                                                   "CONTADOR",
                                                   "TESOUREIRO",
                                                   "AUTORIZADOR DE DESPESA",
                                                   "SECRETÁRIO DE FINANÇAS",
                                                   "RESPONSÁVEL PELOS BENS",
                                                   "RESP. PELOS BENS ALMOXARIFADO",
                                                   "RESPONSÁVEL PELOS CHEQUES",
                                                   "COORDENADOR GERAL PATRIMÔNIO",
                                                   "COORD. GERAL ALMOXARIFADO",
                                                   "PREFEITO MUNICIPAL",
                                                   "SECRETÁRIO DE ADMINISTRAÇÃO"};
    return roles;
}

std::optional<RoleHolder> roleHolder(db::Connection& connection, std::string_view entityCode,
                                     int role) {
    const auto& roles = signatureRoles();
    const auto entity = entityNumber(entityCode);
    // Position 0 (no role), any position past the list's end and an entity code that isn't a
    // number all give nothing.
    if (role <= 0 || role >= static_cast<int>(roles.size()) || !entity)
        return std::nullopt;
    // Example: role 2 is kOfficers[1], so NOME_CONT, CARGO_CONTADOR and CPF_CONT are read; role 6
    // falls through to RESPONSAVEIS.
    if (role <= static_cast<int>(std::size(kOfficers))) {
        const Officer& o = kOfficers[role - 1];
        // The column names are this table's constants, never typed text.
        auto rows = connection.query(std::string("SELECT ") + o.nome + ", " + o.cargo + ", " +
                                         o.cpf + " FROM TABEMPRESA WHERE EMPRESA = ?",
                                     {*entity});
        if (!rows.next())
            return std::nullopt;
        // A null column becomes an empty string rather than dropping the holder.
        return RoleHolder{rows.textTrimmed(0).value_or(""), rows.textTrimmed(1).value_or(""),
                          rows.textTrimmed(2).value_or("")};
    }
    // When several rows hold one role, the lowest CODIGO wins. The role's own text is the
    // TIPO_RESP value matched, so renaming an entry of signatureRoles() changes which rows match.
    auto rows = connection.query("SELECT FIRST 1 NOME, CARGO, CPF FROM RESPONSAVEIS "
                                 "WHERE EMPRESA = ? AND TIPO_RESP = ? ORDER BY CODIGO",
                                 {*entity, roles[static_cast<std::size_t>(role)]});
    if (!rows.next())
        return std::nullopt;
    return RoleHolder{rows.textTrimmed(0).value_or(""), rows.textTrimmed(1).value_or(""),
                      rows.textTrimmed(2).value_or("")};
}

std::string signatureEntityCaption(db::Connection& connection, std::string_view entityCode) {
    const std::string key = signatureEntityKey(entityCode);
    const auto entity = entityNumber(entityCode);
    // Entity 0 skips the query. Like a non-numeric code or a number with no TABEMPRESA row, it
    // ends in the consolidated caption. The caption shows the normalised key, so "0003" shows as
    // 3.
    if (entity && *entity != 0) {
        auto rows = connection.query("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?", {*entity});
        if (rows.next())
            return " Empresa: " + key + " - " + rows.textTrimmed(0).value_or("");
    }
    return " Empresa: " + key + " - Consolidado. ";
}

} // namespace tcerj
