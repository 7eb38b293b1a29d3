// Shared pieces of the desktop tests: trial installations in temporary folders, a session
// on them, and dialogs that record what the windows would show and answer for the user.
#pragma once

#include "app/session.h"
#include "demo/generator/options.h"
#include "gui/shell/desktop_dialogs.h"
#include "gui/shell/desktop_session.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tcerj::test {

using TempFolder = test::TempFolder;

// A trial installation of 2018 (ledger locked at the end of March) in its own folder.
class TrialInstallation {
public:
    explicit TrialInstallation(demo::Scale scale);
    const std::filesystem::path& folder() const { return folder_.path(); }
    ZephIni ini() const;
    // A new session on it; close it before any other process opens the database.
    std::unique_ptr<Session> open() const;

private:
    TempFolder folder_;
};

class RecordingDialogs : public gui::DesktopDialogs {
public:
    std::vector<UserMessage> shown;
    std::vector<UserMessage> asked;
    bool answer = false;
    int folderRequests = 0;
    std::optional<QString> folderAnswer;
    int entityLookups = 0;
    std::optional<gui::EntityRow> entityAnswer;
    int destinationLookups = 0;
    std::vector<gui::DestinationRow> destinationsOffered;
    std::optional<gui::DestinationRow> destinationAnswer;

    void show(const UserMessage& message) override { shown.push_back(message); }
    bool ask(const UserMessage& question, bool) override {
        asked.push_back(question);
        return answer;
    }
    std::vector<QString> saveQuestions;
    gui::PendingEditsChoice saveChoice = gui::PendingEditsChoice::Cancel;
    gui::PendingEditsChoice askSaveChanges(QWidget*, const QString& text) override {
        saveQuestions.push_back(text);
        return saveChoice;
    }
    std::optional<QString> chooseFolder(QWidget*, const QString&) override {
        ++folderRequests;
        return folderAnswer;
    }
    std::optional<QString> fileAnswer;
    std::optional<QString> chooseFile(QWidget*, const QString&, const QString&) override {
        return fileAnswer;
    }
    std::vector<QString> saveRequests; // the proposed file of each request
    std::optional<QString> saveAnswer;
    std::optional<QString> chooseSaveFile(QWidget*, const QString& start, const QString&) override {
        saveRequests.push_back(start);
        return saveAnswer;
    }
    std::optional<gui::EntityRow> pickEntity(QWidget*,
                                             const std::vector<gui::EntityRow>&) override {
        ++entityLookups;
        return entityAnswer;
    }
    std::vector<gui::CourtPickRequest> courtPicks;
    std::optional<relations::CourtCode> courtCodeAnswer;
    std::optional<relations::CourtCode>
    pickCourtCode(QWidget*, const gui::CourtPickRequest& request) override {
        courtPicks.push_back(request);
        return courtCodeAnswer;
    }
    std::optional<gui::DestinationRow>
    pickDestination(QWidget*, const std::vector<gui::DestinationRow>& rows) override {
        ++destinationLookups;
        destinationsOffered = rows;
        return destinationAnswer;
    }
    std::string lastText() const { return shown.empty() ? std::string() : shown.back().text; }
};

// Every file of a folder with its bytes, by name.
std::vector<std::pair<std::string, std::string>> folderFiles(const std::filesystem::path& folder);

// Lets queued events and deferred deletions run.
void processEvents();

// The fixture of the window tests: one trial installation per test suite, and for each test
// its own session on it, with the desktop's session context and dialogs that record.
template <typename Dialogs = RecordingDialogs> class TrialDesktopTest : public testing::Test {
protected:
    static void SetUpTestSuite() { install_ = new TrialInstallation(demo::Scale::Teste); }
    static void TearDownTestSuite() {
        delete install_;
        install_ = nullptr;
    }
    void SetUp() override {
        session_ = install_->open();
        desktop_.session = session_.get();
        desktop_.dialogs = &dialogs_;
        desktop_.environment = [](std::string_view) { return std::optional<std::string>(); };
    }

    inline static TrialInstallation* install_ = nullptr;
    std::unique_ptr<Session> session_;
    Dialogs dialogs_;
    gui::DesktopSession desktop_;
};

} // namespace tcerj::test
