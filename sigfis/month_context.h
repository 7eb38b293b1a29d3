// One month of a generation, fixed before its first file begins: the request, the fiscal
// year, the period, the month folder and the managing unit. The single and the parallel
// run share the same instance, so every writer of a month reads the same values.
#pragma once

#include "common/date.h"
#include "sigfis/generation_request.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace tcerj::sigfis {

// The names of the files a month's writers began: the ones written and the ones found empty
// and dropped. Shared by the workers of a parallel run.
class BegunFiles {
public:
    void add(const std::string& name) {
        std::lock_guard lock(mutex_);
        names_.insert(name);
    }
    bool contains(const std::string& name) const {
        std::lock_guard lock(mutex_);
        return names_.count(name) != 0;
    }

private:
    mutable std::mutex mutex_;
    std::set<std::string> names_;
};

struct MonthContext {
    GenerationRequest request;
    std::string fiscalYear;
    Date periodStart;
    Date periodEnd;
    // Where the month's files are written: during a run, the hidden folder that takes the
    // month folder's place when the month is done.
    std::filesystem::path monthFolder;
    std::string unitCode;
    std::shared_ptr<BegunFiles> begunFiles = std::make_shared<BegunFiles>();
};

using SharedMonth = std::shared_ptr<const MonthContext>;

} // namespace tcerj::sigfis
