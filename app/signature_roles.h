// Who fills a signature block when the user picks a role: the entity's officers from the
// entity register (TABEMPRESA), the others from the register of responsible persons.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj::db {
class Connection;
}

namespace tcerj {

// The role list of every block, position 0 (no role) first.
const std::vector<std::string>& signatureRoles();

struct RoleHolder {
    std::string nome;
    std::string cargo;
    std::string cpf;
};

// The person of the role (a position in signatureRoles()) for the entity; nothing for the
// empty role, an unknown entity (the consolidated 0) or a role nobody holds, in which case the
// block keeps what was saved.
std::optional<RoleHolder> roleHolder(db::Connection& connection, std::string_view entityCode,
                                     int role);

// " Empresa: 3 - NOME", or " Empresa: 0 - Consolidado. " for 0 and an unknown entity.
std::string signatureEntityCaption(db::Connection& connection, std::string_view entityCode);

} // namespace tcerj
