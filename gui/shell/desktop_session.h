// What every window of the desktop works with: the session (Session) with its connection, the
// dialogs, developer mode, and the generation's memory that outlives its form.
#pragma once

#include "app/environment.h"
#include "app/session.h"
#include "gui/generation/generation_memory.h"
#include "gui/shell/desktop_dialogs.h"

namespace tcerj::gui {

struct DesktopSession {
    Session* session = nullptr;
    DesktopDialogs* dialogs = nullptr;
    bool developerMode = false; // started with "design"
    // Where the suite's per-user settings (MULT, EMPRESA) are looked up.
    EnvironmentLookup environment = processEnvironment;
    GenerationMemory generation;
};

} // namespace tcerj::gui
