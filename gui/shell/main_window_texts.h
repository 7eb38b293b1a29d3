// The texts the main window shows, worked out from the session when it is shown.
#pragma once

#include "app/registry_settings.h"
#include "app/session.h"

#include <string>

namespace tcerj::gui {

struct MainWindowTexts {
    std::string title;      // "Tribunal de Contas do Estado do Rio de Janeiro - Versão: ..."
    std::string entity;     // "1. NAME", CLNT1 when the entity is unknown, "..." with several
    std::string year;       // "- 2018 "
    std::string fiscalYear; // "EXERC:2018"
    std::string version;    // "VRS: 1.0.0.1"
    std::string client;     // CLNT1 of CADCLI
};

MainWindowTexts mainWindowTexts(Session& session, const SuiteEntitySettings& suite);

} // namespace tcerj::gui
