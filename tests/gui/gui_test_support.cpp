/*
 * Builds trial installations of demo data in temporary folders and opens sessions on them, reads
 * every file of a folder into a sorted list, and drains the Qt event queue. The installation owns
 * its temporary folder, and both `ini` and `open` build on that folder's path. The lookup given to
 * `ZephIni` answers every name with nothing, so no variable of the running test process reaches a
 * session.
 */
#include "gui_test_support.h"

#include "demo/installation.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tcerj::test {

TrialInstallation::TrialInstallation(demo::Scale scale) : folder_("tcerj-gui") {
    demo::GeneratorOptions options;
    options.scale = scale;
    demo::createInstallation(folder_.path(), options, false);
}

ZephIni TrialInstallation::ini() const {
    return ZephIni(folder_.path(), [](std::string_view) { return std::optional<std::string>(); });
}

std::unique_ptr<Session> TrialInstallation::open() const {
    // `Session::open` returns by value; holding it on the heap lets a test close the session by
    // resetting the pointer.
    return std::make_unique<Session>(Session::open(ini()));
}

std::vector<std::pair<std::string, std::string>> folderFiles(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files.emplace_back(
            entry.path().filename().string(),
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    // Pairs compare by name first, so the result does not depend on the order `directory_iterator`
    // happens to yield.
    std::sort(files.begin(), files.end());
    return files;
}

void processEvents() {
    // `processEvents` alone does not run deferred deletions, so `deleteLater` calls are sent
    // explicitly. Three rounds also let events posted by the previous round's handlers run.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace tcerj::test
