// The court's parameter tables as the writers use them: loading one as the current table, the
// relationship check of an account and the generalisation of item codes.
#include "common/text_filters.h"
#include "common/utf8.h"
#include "params/datapacket_io.h"
#include "sigfis/frame.h"

namespace tcerj::sigfis {
namespace {

struct TableKind {
    std::string_view kind;
    const char* file;
    bool inDataFolder;
    bool analyticOnly; // " TIPO = '1' "
};

constexpr TableKind kKinds[] = {
    {"ESPDES", ArqEspDesXML, false, false},
    {"ESPREC", ArqEspRecXML, false, false},
    {"FONTREC", ArqFontRecXML, false, false},
    {"PLANO", ArqPlanoXML, true, true},
};

} // namespace

void WriterContext::loadParameterTable(std::string_view kind) {
    const TableKind* found = nullptr;
    for (const auto& k : kKinds)
        if (k.kind == kind)
            found = &k;
    if (found == nullptr)
        throw std::logic_error("tabela de parâmetros desconhecida: " + std::string(kind));
    // A table that fails to load leaves none: nothing is found afterwards.
    parameterTable_ = CourtCodeTable();
    const auto folder =
        found->inDataFolder ? session_->dataFolder() : session_->definitionsFolder();
    parameterTable_ = CourtCodeTable(loadDataPacketFile(folder / found->file),
                                     found->analyticOnly ? CourtCodeTable::Rows::AnalyticOnly
                                                         : CourtCodeTable::Rows::All,
                                     CourtCodeTable::Fields::Required);
}

std::optional<std::size_t> WriterContext::findParameter(std::string_view code) const {
    return parameterTable_.find(session_->fiscalYear(), code);
}

AccountCheck WriterContext::checkAccountCode(std::string_view account, std::string_view tceCode,
                                             std::string_view bankName, std::string_view bankNumber,
                                             std::string_view source) {
    if (!hasCourtCode(tceCode)) {
        logError(3, "VAZIO", "Menu Relacionamento > Plano de Contas",
                 "Código do Plano não foi Parametrizado, Verifique! ");
        return {};
    }
    return parameterTable_.resolveAccount(session_->fiscalYear(), account, tceCode, bankName,
                                          bankNumber, source);
}

std::string WriterContext::generalizeParamCode(std::string_view code) {
    // Item codes have 8 digits; a shorter one lacks its trailing zero levels.
    std::string c = digitsOnly(code).substr(0, 8);
    c.append(8 - c.size(), '0');
    const std::string given = c;
    if (c == "99999900")
        c = "99999999";
    if (findParameter(c))
        return c;
    for (std::size_t position = 7; position >= 1; --position) {
        c[position] = '0';
        const auto row = findParameter(c);
        if (!row)
            continue;
        if (position > 1 && trim(parameterTable_.table().text(*row, "TIPO")) != "0")
            return c;
        break;
    }
    return given;
}

} // namespace tcerj::sigfis
