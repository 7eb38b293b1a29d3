// The frame every computed annex prints in: the entity's title block with the logo,
// "Exercício:" and "Página n de m" on every page, the place-and-date line and the signature
// blocks where the model puts them, and the annex's name at the foot of every page. The
// annexes build their report on it and only add their own bands.
#pragma once

#include "app/signatures.h"
#include "common/date.h"
#include "report/report_model.h"

#include <array>
#include <optional>
#include <string>

namespace tcerj::db {
class Connection;
}

namespace tcerj::annexes {

// The title block of an entity: its own name, address and CNPJ when TABEMPRESA.MNOME is
// "T"; otherwise (also for the consolidated entity 0) the municipality's name and address
// with no CNPJ. City and state are always the municipality's.
struct EntityHeader {
    std::string name;
    std::string address;
    std::string cnpj;
    std::string city;
    std::string state;
    std::string logo; // encoded image bytes of the first LOGO row; empty when none
};

EntityHeader readEntityHeader(db::Connection& connection, int entity);

// "Niterói/RJ, 31 de março de 2018.": the line printed above the signatures.
std::string placeAndDate(const std::string& city, const std::string& state, const Date& date);

struct AnnexFrame {
    std::string title;  // document title
    std::string footer; // the annex's name, such as "Deliberação TCE-RJ Nº 200/96 - Modelo 6"
    report::Orientation orientation = report::Orientation::Portrait;
    EntityHeader entity;
    std::string exercicio;
    std::string dataRef;
};

// A4, the annex margins, the title block as page header and the annex name as page footer.
// Sets the values ENTIDADE_NOME, ENTIDADE_ENDERECO, ENTIDADE_CNPJ, MUNICIPIO_CIDADE,
// EXERCICIO and DATAREF.
report::Report annexReport(const AnnexFrame& frame);

// Captions of the left, centre and right blocks; an empty caption is a block the model does
// not print. Extra text printed inside a block under its CPF (a declaration) goes in `notes`.
struct SignaturePlaces {
    std::array<std::string, 3> captions;
    std::array<std::string, 3> notes;
};

// The place-and-date line centred, then a box per block that the model places and the
// entity's record shows, each with the caption, the name, "Cargo", "CPF" and "Assinatura".
// Without a record no block prints (the user chose to print without signatures).
report::Bands signatureBands(const std::optional<SignatureRecord>& record,
                             const SignaturePlaces& places);

} // namespace tcerj::annexes
