/*
 * Maps RESPONSAVEIS rows to ResponsiblePerson through one shared column list and checks a person
 * before any write. Each save, edit or delete runs in its own transaction, rolled back on a
 * database error or when the row count is not one. Every failure becomes a RegisterOutcome titled
 * "Erro", with the database's own text as the failure. The two seedings build rows from static
 * tables of column suffixes and configuration keys, numbering them consecutively from the highest
 * number plus one read inside their transaction.
 */
#include "registers/responsible_persons.h"

#include "common/ini_file.h"
#include "common/text_filters.h"
#include "common/upper_case.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/result_set.h"
#include "db/transaction.h"

#include <algorithm>
#include <utility>

namespace tcerj::registers {
namespace {

// Shared by list and open, so personOf always finds each column it reads by name.
constexpr const char* kColumns =
    "EMPRESA, CODIGO, NOME, CARGO, MATRICULA, TIPO_RELAT, TIPO_RESP, CPF, DATA_INICIO, DATA_FIM";

// A NULL text column becomes an empty string and a NULL CODIGO becomes 0, while EMPRESA and the
// dates stay empty optionals.
ResponsiblePerson personOf(const db::ResultSet& rows) {
    ResponsiblePerson p;
    p.empresa = rows.integer("EMPRESA");
    p.codigo = rows.integer("CODIGO").value_or(0);
    p.nome = rows.textTrimmed("NOME").value_or("");
    p.cargo = rows.textTrimmed("CARGO").value_or("");
    p.matricula = rows.textTrimmed("MATRICULA").value_or("");
    p.tipoRelat = rows.textTrimmed("TIPO_RELAT").value_or("");
    p.tipoResp = rows.textTrimmed("TIPO_RESP").value_or("");
    p.cpf = rows.textTrimmed("CPF").value_or("");
    p.dataInicio = rows.date("DATA_INICIO");
    p.dataFim = rows.date("DATA_FIM");
    return p;
}

// An empty failure adds no line, so the validation failures carry only the message text.
RegisterOutcome failed(std::string text, std::string failure) {
    RegisterOutcome out;
    out.message = {"Erro", std::move(text), MessageIcon::Error};
    if (!failure.empty())
        out.failures.push_back(std::move(failure));
    return out;
}

// Prefers the server's own message and falls back to the exception's text when the server gave
// none.
std::string failureText(const db::DbError& e) {
    return e.dbMessage().empty() ? std::string(e.what()) : e.dbMessage();
}

// One officer of an entity row, as the entity register keeps it.
struct Officer {
    // Appended to column prefixes such as "NOME_", "FONE_" and "CPF_" to name this officer's
    // columns in TABEMPRESA.
    const char* suffix;
    const char* position; // the position's column
    const char* kind;     // TIPO_RELAT written
    const char* mandateStart;
    const char* mandateEnd;
};

// GESTOR is written with the same TIPO_RELAT as AUTORID, so both officers come out as
// "AUTORIDADE".
constexpr Officer kOfficers[] = {
    {"CONT", "CARGO_CONTADOR", "CONTADOR", "INIMANDATO_CONTADOR", "FIMMANDATO_CONTADOR"},
    {"TESOU", "CARGO_TESOU", "TESOUREIRO", "INIMANDATO_TESOUREIRO", "FIMMANDATO_TESOUREIRO"},
    {"ORDENA", "CARGO_ORDENA", "ORDENADOR", "INIMANDATO_ORDENADOR", "FIMMANDATO_ORDENADOR"},
    {"FINAN", "CARGO_FINAN", "FINANÇAS", "INIMANDATO_FINANCAS", "FIMMANDATO_FINANCAS"},
    {"AUTORID", "CARGO_AUTORID", "AUTORIDADE", "INIMANDATO_AUTORIDADE", "FIMMANDATO_AUTORIDADE"},
    {"GESTOR", "CARGO_GESTOR", "AUTORIDADE", "INIMANDATO_GESTOR", "FIMMANDATO_GESTOR"},
};

// The configuration file's signatories: name, position and staff-number keys.
struct IniSignatory {
    const char* name;
    const char* position;
    // An empty string here is tested by its first character, and the staff number is then written
    // empty.
    const char* staffNumber; // empty: none
    const char* kind;
    const char* responsibility;
};

// The last two have no position key: their "…_MAT" value has always gone into the position.
constexpr IniSignatory kIniSignatories[] = {
    {"CONT_RESP", "CONT_CARGO", "CONT_MATRI", "ELABORADO", "CONTADOR"},
    {"TESO_NOMECONF", "TESO_CARGOCONF", "TESO_MATRICONF", "CONFERIDO", "TESOUREIRO"},
    {"ALMOX_RESP", "ALMOX_CARGO", "ALMOX_MATRI", "ELABORADO", "RESP. PELOS BENS ALMOXARIFADO"},
    {"ALMOX_NOMECONF", "ALMOX_CARGOCONF", "ALMOX_MATRICONF", "CONFERIDO",
     "COORD. GERAL ALMOXARIFADO"},
    {"ALMOX_NOMEVISTO", "ALMOX_CARGOVISTO", "ALMOX_MATRIVISTO", "VISTO",
     "SECRETÁRIO DE ADMINISTRAÇÃO"},
    {"ELABORADOR", "ELE_MAT", "", "ELABORADO", "RESPONSÁVEL PELOS BENS"},
    {"CONFERIDOR", "CON_MAT", "", "CONFERIDO", "COORDENADOR GERAL PATRIMÔNIO"},
};

constexpr const char* kIniSection = "TCERJ";

// COALESCE makes an empty table give 1; reading it inside the caller's transaction ties the number
// to that transaction's view of the table.
std::int64_t nextCodeIn(db::Transaction& tx) {
    auto rows = tx.query("SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM RESPONSAVEIS");
    return rows.next() ? rows.integer(0).value_or(1) : 1;
}

// Text cut to the column's width, as the database would refuse a longer one.
std::string fitted(std::string text, std::size_t width) {
    // size() counts bytes, so the width is a byte count.
    if (text.size() > width)
        text.resize(width);
    return text;
}

} // namespace

std::optional<PersonProblem> checkPerson(const ResponsiblePerson& person) {
    // Only a missing entity fails here; an entity code of 0 is present and passes.
    if (!person.empresa)
        return PersonProblem{PersonField::Entity,
                             "Código da Empresa do Responsável precisa ser Informado!"};
    if (trim(person.nome).empty())
        return PersonProblem{PersonField::Name, "O Nome do Responsável precisa ser Informado!"};
    if (trim(person.tipoRelat).empty())
        return PersonProblem{PersonField::SignatureKind,
                             "O Tipo de Assinatura precisa ser informado!"};
    if (trim(person.cargo).empty())
        return PersonProblem{PersonField::Position, "O Cargo precisa ser informado!"};
    return std::nullopt;
}

ResponsiblePersons::ResponsiblePersons(db::Connection& connection) : connection_(connection) {}

std::vector<ResponsiblePerson> ResponsiblePersons::list(std::string_view search) {
    // Longer than any name: what is typed beyond that can match nothing more.
    const std::string text = trim(search.substr(0, std::min<std::size_t>(search.size(), 200)));
    // The number is cast to text so that a typed "7" matches codes 7, 17 and 70 as well.
    const std::string sql = std::string("SELECT ") + kColumns + " FROM RESPONSAVEIS R " +
                            (text.empty() ? std::string()
                                          : "WHERE (CAST(R.CODIGO AS VARCHAR(12)) LIKE "
                                            "CAST(? AS VARCHAR(250))) OR (UPPER(R.NOME) LIKE "
                                            "CAST(? AS VARCHAR(250))) ") +
                            "ORDER BY R.EMPRESA, R.CODIGO";
    db::Params params;
    // Two bound values: the typed text as it stands for the number, and upper-cased for
    // UPPER(NOME). For example, "ana" gives "%ana%" and "%ANA%".
    if (!text.empty())
        params = {"%" + text + "%", "%" + upperCase(text) + "%"};
    auto rows = connection_.query(sql, params);
    std::vector<ResponsiblePerson> persons;
    while (rows.next())
        persons.push_back(personOf(rows));
    return persons;
}

std::optional<ResponsiblePerson> ResponsiblePersons::open(std::int64_t empresa,
                                                          std::int64_t codigo) {
    auto rows = connection_.query(std::string("SELECT ") + kColumns +
                                      " FROM RESPONSAVEIS WHERE EMPRESA = ? AND CODIGO = ?",
                                  {empresa, codigo});
    if (!rows.next())
        return std::nullopt;
    return personOf(rows);
}

std::optional<std::string> ResponsiblePersons::entityName(std::int64_t empresa) {
    auto rows = connection_.query("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?", {empresa});
    if (!rows.next())
        return std::nullopt;
    return rows.textTrimmed(0).value_or("");
}

RegisterOutcome ResponsiblePersons::insert(const ResponsiblePerson& person,
                                           std::int64_t* givenCode) {
    if (const auto problem = checkPerson(person))
        return failed(problem->message, {});
    // The number is read and the row inserted in the same transaction, so the number counted is
    // the one the insert uses.
    auto tx = connection_.begin();
    // Another workstation may save the same number first: its commit makes ours a key
    // violation (after waiting for it), and the next number read then sees its row.
    for (int attempt = 1;; ++attempt) {
        // Read again on the retry, when the other workstation's committed row is visible.
        const std::int64_t code = nextCodeIn(tx);
        try {
            tx.execute("INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CARGO, MATRICULA, "
                       "TIPO_RELAT, TIPO_RESP) VALUES (?, ?, ?, ?, ?, ?, ?)",
                       {person.empresa, code, person.nome, person.cargo, person.matricula,
                        person.tipoRelat, person.tipoResp});
            tx.commit();
            // Written only after the commit, so a failed save leaves the caller's number
            // untouched.
            if (givenCode)
                *givenCode = code;
            RegisterOutcome out;
            out.ok = true;
            out.rows = 1;
            return out;
        } catch (const db::DbError& e) {
            // Only the first key violation is retried; a second one, or any other error, rolls
            // back and reports.
            if (attempt < 2 && db::isKeyViolation(e))
                continue;
            tx.rollback();
            return failed("O Responsável não foi gravado.", failureText(e));
        }
    }
}

RegisterOutcome ResponsiblePersons::update(const ResponsiblePerson& loaded,
                                           const ResponsiblePerson& edited) {
    if (const auto problem = checkPerson(edited))
        return failed(problem->message, {});
    auto tx = connection_.begin();
    try {
        // EMPRESA can change, so the row is found by the entity and number as loaded, not as
        // edited. CPF and the mandate dates are not in the SET, so their stored values stay.
        const auto changed =
            tx.execute("UPDATE RESPONSAVEIS SET EMPRESA = ?, NOME = ?, CARGO = ?, MATRICULA = ?, "
                       "TIPO_RELAT = ?, TIPO_RESP = ? WHERE EMPRESA = ? AND CODIGO = ?",
                       {edited.empresa, edited.nome, edited.cargo, edited.matricula,
                        edited.tipoRelat, edited.tipoResp, loaded.empresa, loaded.codigo});
        // No row changed means another workstation deleted it after it was loaded; the rollback
        // leaves nothing half done.
        if (changed != 1) {
            tx.rollback();
            return failed("O Responsável não foi gravado.",
                          "O registro foi excluído em outra estação de trabalho.");
        }
        tx.commit();
    } catch (const db::DbError& e) {
        tx.rollback();
        return failed("O Responsável não foi gravado.", failureText(e));
    }
    RegisterOutcome out;
    out.ok = true;
    out.rows = 1;
    return out;
}

RegisterOutcome ResponsiblePersons::remove(const ResponsiblePerson& loaded) {
    auto tx = connection_.begin();
    try {
        const auto deleted = tx.execute("DELETE FROM RESPONSAVEIS WHERE EMPRESA = ? AND CODIGO = ?",
                                        {loaded.empresa, loaded.codigo});
        // Zero rows deleted is reported as a deletion made elsewhere, and the transaction is
        // rolled back, not committed.
        if (deleted != 1) {
            tx.rollback();
            return failed("Erro ao Excluir o Registro!",
                          "O registro já tinha sido excluído em outra estação de trabalho.");
        }
        tx.commit();
    } catch (const db::DbError& e) {
        tx.rollback();
        return failed("Erro ao Excluir o Registro!", failureText(e));
    }
    RegisterOutcome out;
    out.ok = true;
    out.rows = 1;
    // An empty title with the information icon, unlike the failures, which use "Erro".
    out.message = {"", "Exclusão efetuada com Sucesso!", MessageIcon::Information};
    return out;
}

RegisterOutcome ResponsiblePersons::seedFromEntities() {
    auto tx = connection_.begin();
    RegisterOutcome out;
    try {
        // Any existing row stops the seeding: it runs only into an empty register, so opening the
        // window again adds nobody twice.
        if (tx.query("SELECT FIRST 1 1 FROM RESPONSAVEIS").next()) {
            tx.commit();
            out.ok = true;
            return out;
        }
        // Numbers continue from here one per person, in the order entities and officers are
        // visited.
        std::int64_t code = nextCodeIn(tx);
        // Rows come by EMPRESA, and the officers of each in the kOfficers order, so numbering
        // follows that order.
        auto entities = tx.query("SELECT * FROM TABEMPRESA ORDER BY EMPRESA");
        // Every row is built while reading the entities, and the inserts run only after the entity
        // query is read to its end.
        std::vector<db::Params> inserts;
        while (entities.next()) {
            for (const Officer& o : kOfficers) {
                const std::string x = o.suffix;
                // An officer without a name is skipped, so an entity adds between zero and six
                // persons.
                const std::string name = entities.textTrimmed("NOME_" + x).value_or("");
                if (name.empty())
                    continue;
                // Only the digits are kept: the first two become DDDFONE and up to the next eight
                // become FONE. For example, "(21) 2555-1234" gives "21" and "25551234".
                const std::string phone = digitsOnly(entities.text("FONE_" + x).value_or(""));
                // The address's digits, of which at most the last four go to NUMERO. For example,
                // "Rua 7, 12345" gives "712345", written as "2345".
                const std::string houseDigits = digitsOnly(entities.text("END_" + x).value_or(""));
                const bool accountant = x == "CONT";
                // The values follow the INSERT's column list below one for one; MATRICULA is
                // written empty, and CRC and UF_CRC are NULL except for the accountant.
                inserts.push_back(
                    {entities.integer("EMPRESA"),
                     code++,
                     fitted(name, 60),
                     entities.textTrimmed(o.position).value_or(""),
                     "",
                     o.kind,
                     entities.textTrimmed("RG_" + x),
                     entities.textTrimmed("RG_EMISSOR_" + x),
                     entities.textTrimmed("CPF_" + x),
                     entities.textTrimmed("END_" + x),
                     houseDigits.size() > 4 ? houseDigits.substr(houseDigits.size() - 4)
                                            : houseDigits,
                     entities.textTrimmed("BAIRRO_" + x),
                     entities.textTrimmed("CIDADE_" + x),
                     entities.textTrimmed("UF_" + x),
                     entities.textTrimmed("CEP_" + x),
                     phone.substr(0, 2),
                     phone.size() > 2 ? phone.substr(2, 8) : std::string(),
                     entities.textTrimmed("FILIACAO_" + x),
                     entities.date(o.mandateStart),
                     entities.date(o.mandateEnd),
                     entities.textTrimmed("EMAIL_" + x),
                     accountant ? entities.textTrimmed("CRC_CONT") : std::nullopt,
                     accountant ? entities.textTrimmed("UF_CRC_CONT") : std::nullopt});
            }
        }
        // One failing insert sends control to the catch, whose rollback drops every row already
        // inserted.
        for (const auto& values : inserts)
            tx.execute("INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CARGO, MATRICULA, "
                       "TIPO_RELAT, RG, ORGAO_EXP, CPF, ENDERECO, NUMERO, BAIRRO, MUNICIPIO, "
                       "ESTADO, CEP, DDDFONE, FONE, FILIACAO, DATA_INICIO, DATA_FIM, EMAIL, CRC, "
                       "UF_CRC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?)",
                       values);
        tx.commit();
        out.ok = true;
        // The rows are counted only after the commit, so a failure never reports rows.
        out.rows = inserts.size();
    } catch (const db::DbError& e) {
        tx.rollback();
        return failed("Os Responsáveis não foram copiados do cadastro das Entidades: nada foi "
                      "gravado.",
                      failureText(e));
    }
    return out;
}

RegisterOutcome ResponsiblePersons::importIniSignatories(IniFile& ini) {
    RegisterOutcome out;
    // Without the section there is nothing to import, and the file is neither changed nor saved.
    if (!ini.hasSection(kIniSection)) {
        out.ok = true;
        return out;
    }
    // Only signatories whose name key holds more than spaces are imported; the others are dropped
    // with the section.
    std::vector<const IniSignatory*> named;
    for (const IniSignatory& s : kIniSignatories)
        if (!trim(ini.value(kIniSection, s.name)).empty())
            named.push_back(&s);
    // With the section present but no names, nothing is written, but the section is still erased
    // below.
    if (!named.empty()) {
        auto tx = connection_.begin();
        try {
            // The first CADCLI row gives the entity; with no row, EMPRESA is written NULL.
            auto client = tx.query("SELECT EMPRESA FROM CADCLI");
            const std::optional<std::int64_t> entity =
                client.next() ? client.integer(0) : std::nullopt;
            std::int64_t code = nextCodeIn(tx);
            // Names, positions and staff numbers are trimmed and cut to 60, 50 and 30 bytes;
            // MATRICULA is empty for the two entries without a staff-number key.
            for (const IniSignatory* s : named)
                tx.execute("INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CARGO, MATRICULA, "
                           "TIPO_RELAT, TIPO_RESP) VALUES (?, ?, ?, ?, ?, ?, ?)",
                           {entity, code++, fitted(trim(ini.value(kIniSection, s->name)), 60),
                            fitted(trim(ini.value(kIniSection, s->position)), 50),
                            *s->staffNumber
                                ? fitted(trim(ini.value(kIniSection, s->staffNumber)), 30)
                                : std::string(),
                            s->kind, s->responsibility});
            tx.commit();
            // Set after the commit; the return in the catch keeps the section when the import
            // failed.
            out.rows = named.size();
        } catch (const db::DbError& e) {
            tx.rollback();
            return failed("Os Responsáveis da seção [TCERJ] do ZEPH.INI não foram importados: "
                          "a seção foi mantida para a próxima abertura.",
                          failureText(e));
        }
    }
    // Only now that the persons are stored: the section goes, so they come in once.
    try {
        // Runs after the commit, so an error here leaves the persons stored while the section
        // remains.
        ini.eraseSection(kIniSection);
        ini.save();
    } catch (const std::exception& e) {
        // Rows stay committed here: the outcome is not ok, and opening the file again with the
        // section in place would import the same signatories a second time.
        return failed("Os Responsáveis foram importados, mas a seção [TCERJ] não pôde ser "
                      "apagada do ZEPH.INI; apague-a à mão para não importá-los de novo.",
                      e.what());
    }
    out.ok = true;
    return out;
}

} // namespace tcerj::registers
