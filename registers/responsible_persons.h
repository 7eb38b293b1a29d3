// The register of responsible persons (RESPONSAVEIS): per entity, who signs the annex reports,
// with the kind of signature (TIPO_RELAT) and of responsibility (TIPO_RESP). What the
// "Cadastro de Responsáveis" window and `tcerj responsaveis` do below the screen: listing and
// searching (bound values), opening, the checks in the window's order, saving and deleting
// each in one transaction, and filling the register once from the entity register and from
// the configuration file's [TCERJ] section.
//
// A new person's number (CODIGO) is taken inside the save's transaction, as the highest
// number plus one, and taken again once when another workstation saved the same number
// first: two workstations inserting at once never collide, and the number is known only
// after the save.
#pragma once

#include "common/date.h"
#include "registers/register_outcome.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tcerj {
class IniFile;
}
namespace tcerj::db {
class Connection;
}

namespace tcerj::registers {

struct ResponsiblePerson {
    std::optional<std::int64_t> empresa;
    std::int64_t codigo = 0; // 0 until saved
    std::string nome;
    std::string cargo;
    std::string matricula;
    std::string tipoRelat; // kind of signature
    std::string tipoResp;  // kind of responsibility
    // Filled only by the seedings; shown nowhere, kept as they are by a save.
    std::string cpf;
    std::optional<Date> dataInicio;
    std::optional<Date> dataFim;
};

// The fields a check can point at, in the window's order.
enum class PersonField { Entity, Name, SignatureKind, Position };

struct PersonProblem {
    PersonField field;
    std::string message;
};

// The first failing check, in the window's order, or nothing.
std::optional<PersonProblem> checkPerson(const ResponsiblePerson& person);

class ResponsiblePersons {
public:
    explicit ResponsiblePersons(db::Connection& connection);

    // Every person by entity and number; with a search, those whose number or name (any
    // case) contains it.
    std::vector<ResponsiblePerson> list(std::string_view search = {});
    std::optional<ResponsiblePerson> open(std::int64_t empresa, std::int64_t codigo);
    // The entity's NOME, or nothing for an unknown entity.
    std::optional<std::string> entityName(std::int64_t empresa);

    // Saves a new person under the next number; the outcome's rows hold the number given.
    RegisterOutcome insert(const ResponsiblePerson& person, std::int64_t* givenCode = nullptr);
    // Saves the editable fields of the person loaded as `loaded` (found by its entity and
    // number as loaded).
    RegisterOutcome update(const ResponsiblePerson& loaded, const ResponsiblePerson& edited);
    RegisterOutcome remove(const ResponsiblePerson& loaded);

    // When the register is empty: a person for each officer named in each entity of
    // TABEMPRESA, all in one transaction (nothing is added when any fails). The outcome is
    // ok with rows 0 when there was nothing to do.
    RegisterOutcome seedFromEntities();
    // The signatories of the configuration file's [TCERJ] section become persons of the
    // client's entity, in one transaction; the section is erased (and the file saved) only
    // after the commit, so a failure keeps them for the next time.
    RegisterOutcome importIniSignatories(IniFile& ini);

private:
    db::Connection& connection_;
};

} // namespace tcerj::registers
