/*
 * Builds fictitious names, companies and addresses by drawing words from fixed lists with the
 * caller's Prng. Each call draws in a fixed order, so the same stream always gives the same text,
 * and reordering the draws changes every later value.
 */
#include "demo/generator/names.h"

#include <array>

namespace tcerj::demo {

namespace {

// between() is inclusive, so the index runs from 0 to N−1 with equal weight.
template <std::size_t N> const char* pickFrom(Prng& rng, const std::array<const char*, N>& list) {
    return list[static_cast<std::size_t>(rng.between(0, N - 1))];
}

constexpr std::array<const char*, 16> kFirst = {
    "ANA",   "JOÃO",   "MARIA",     "JOSÉ",   "ANTÔNIO", "FRANCISCA", "CARLOS", "PAULO",
    "LÚCIA", "MÁRCIO", "CONCEIÇÃO", "SÉRGIO", "BEATRIZ", "FÁBIO",     "INÊS",   "RAIMUNDO"};
constexpr std::array<const char*, 16> kLast = {
    "SILVA",     "SANTOS",    "OLIVEIRA",  "SOUZA",     "LIMA",       "PEREIRA",
    "FERREIRA",  "COSTA",     "RODRIGUES", "ALMEIDA",   "NASCIMENTO", "ARAÚJO",
    "GONÇALVES", "MAGALHÃES", "D'ÁVILA",   "CAVALCANTI"};
constexpr std::array<const char*, 12> kBusiness = {
    "COMÉRCIO",  "SERVIÇOS",    "CONSTRUTORA", "DISTRIBUIDORA", "PAPELARIA",    "TRANSPORTES",
    "ALIMENTOS", "INFORMÁTICA", "LIMPEZA",     "ENGENHARIA",    "FARMACÊUTICA", "CONSULTORIA"};
constexpr std::array<const char*, 6> kSuffix = {"LTDA", "LTDA ME", "EIRELI", "S/A", "ME", "EPP"};
constexpr std::array<const char*, 10> kStreet = {
    "RUA DAS FLORES",     "AVENIDA BRASIL",      "RUA SÃO JOSÉ",      "PRAÇA DA MATRIZ",
    "RUA DO COMÉRCIO",    "ESTRADA DO IMBUÍ",    "RUA BARÃO DE MAUÁ", "AVENIDA GETÚLIO VARGAS",
    "RUA XV DE NOVEMBRO", "TRAVESSA DAS ACÁCIAS"};
constexpr std::array<const char*, 8> kDistrict = {
    "CENTRO",    "SÃO CRISTÓVÃO",    "BOA VISTA",     "JARDIM AMÉRICA",
    "VILA NOVA", "PARQUE DAS ÁGUAS", "ALTO DA SERRA", "CAMPO ALEGRE"};

} // namespace

std::string personName(Prng& rng) {
    // Three independent draws: the two surnames can come out the same.
    return std::string(pickFrom(rng, kFirst)) + " " + pickFrom(rng, kLast) + " " +
           pickFrom(rng, kLast);
}

std::string companyName(Prng& rng) {
    // A surname, a trade and a legal suffix, for example "LIMA PAPELARIA EIRELI".
    return std::string(pickFrom(rng, kLast)) + " " + pickFrom(rng, kBusiness) + " " +
           pickFrom(rng, kSuffix);
}

std::string streetAddress(Prng& rng) {
    // The house number is drawn from 1 to 2500.
    return std::string(pickFrom(rng, kStreet)) + ", " + std::to_string(rng.between(1, 2500));
}

std::string district(Prng& rng) {
    return pickFrom(rng, kDistrict);
}

} // namespace tcerj::demo
