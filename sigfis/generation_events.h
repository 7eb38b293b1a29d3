// What a generation tells the person watching it. The desktop form and the terminal
// implement it; the generation itself never shows anything. Calls come from the thread
// that runs the generation.
#pragma once

#include "common/error_translation.h"
#include "sigfis/error_log.h"
#include "sigfis/run_state.h"

#include <string>

namespace tcerj::sigfis {

class GenerationEvents {
public:
    virtual ~GenerationEvents() = default;
    virtual void statusChanged(const std::string& /*title*/) {}
    virtual void progressChanged(const Progress& /*progress*/) {}
    // Index into the month's list; an entry is added, then updated, and may be removed.
    virtual void fileAdded(std::size_t /*index*/, const FileEntry& /*entry*/) {}
    virtual void fileUpdated(std::size_t /*index*/, const FileEntry& /*entry*/) {}
    virtual void fileRemoved(std::size_t /*index*/) {}
    // A query about to run, with its bound values (the developer page shows it).
    virtual void sqlEchoed(const std::string& /*text*/) {}
    virtual void errorLogged(const ErrorRow& /*row*/, int /*runErrorCount*/) {}
    // A message box some files and pre-checks show; the run goes on.
    virtual void warning(const UserMessage& /*message*/) {}
    virtual void monthStarted(int /*month*/, const std::string& /*waitingText*/) {}
    virtual void monthFinished(int /*month*/) {}
};

} // namespace tcerj::sigfis
