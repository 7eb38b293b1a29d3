// Fixed texts of the purchasing module and of the waiver registers, spelt exactly as the
// court files compare them (case and accents included).
#pragma once

#include <array>
#include <string>

namespace tcerj::demo::lists {

// CADLIC.DISCR7: the four criteria the court knows.
inline constexpr const char* kLowestTotal = "Menor Preco Global";
inline constexpr const char* kLowestUnit = "Menor Preco Unitario";
inline constexpr const char* kBestTechnique = "Melhor Tecnica";
inline constexpr const char* kTechniqueAndPrice = "Tecnica e Preco";

// CADPROLIC.TIPOEXECUCAO.
inline constexpr std::array<const char*, 5> kExecutionKinds = {
    "Empreitada Integral", "Empreitada por Preço Global", "Empreitada por Preço Unitário", "Tarefa",
    "Contratação Integrada (RDC)"};

// DISPINEX.TIPO_FUNDAM, stored upper case.
inline constexpr std::array<const char*, 6> kFoundationKinds = {
    "01 - DECRETO", "02 - EDITAL", "03 - LEI", "04 - PORTARIA", "05 - RESOLUÇÃO", "09 - OUTROS"};

// CERTDISP.TIPO.
inline constexpr std::array<const char*, 6> kCertificateKinds = {
    "01 - INSS", "02 - Fazenda Federal", "03 - Fazenda Estadual", "04 - Fazenda Municipal",
    "05 - FGTS", "99 - Outras"};

inline constexpr std::array<const char*, 4> kPublicationVehicles = {
    "DIÁRIO OFICIAL DO MUNICÍPIO DE VALE SERRANO", "DIÁRIO OFICIAL DO ESTADO DO RIO DE JANEIRO",
    "JORNAL O SERRANO", "DIÁRIO OFICIAL DA UNIÃO"};

inline constexpr std::array<const char*, 10> kPurchaseObjects = {
    "AQUISIÇÃO DE MATERIAL DE EXPEDIENTE PARA AS SECRETARIAS MUNICIPAIS",
    "AQUISIÇÃO DE GÊNEROS ALIMENTÍCIOS PARA A MERENDA ESCOLAR",
    "CONTRATAÇÃO DE EMPRESA PARA PAVIMENTAÇÃO DE VIAS URBANAS",
    "AQUISIÇÃO DE MEDICAMENTOS PARA A REDE MUNICIPAL DE SAÚDE",
    "LOCAÇÃO DE VEÍCULOS PARA O TRANSPORTE DE PACIENTES",
    "CONTRATAÇÃO DE SERVIÇOS DE LIMPEZA E CONSERVAÇÃO PREDIAL",
    "AQUISIÇÃO DE EQUIPAMENTOS DE INFORMÁTICA",
    "REFORMA DA ESCOLA MUNICIPAL SÃO JOSÉ",
    "AQUISIÇÃO DE COMBUSTÍVEL PARA A FROTA MUNICIPAL",
    "CONTRATAÇÃO DE SHOW ARTÍSTICO PARA A FESTA DO PADROEIRO"};

// Legal basis of a waiver as the registers list it: code 01..24 and 26..42 (25 does not
// exist), the text with its trailing tabs. withTab42 = false gives item 42 without its tab,
// as the purchasing module's list has it. Empty for an unknown code.
std::string legalBasis(int code, bool withTab42 = true);

} // namespace tcerj::demo::lists
