// A fixture for the writer tests: an empty-scale trial installation (schema, the
// municipality, entity 1) in a temporary program folder, the session and the frame set for
// one month, and helpers to run one file and read what it wrote.
#pragma once

#include "app/session.h"
#include "sigfis/frame.h"
#include "sigfis/generation_events.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tcerj::test {

// Records what the frame reports.
struct RecordingEvents : sigfis::GenerationEvents {
    std::vector<std::string> statuses;
    std::vector<std::string> echoes;
    std::vector<UserMessage> warnings;
    std::vector<sigfis::ErrorRow> errors;
    int lastErrorCount = 0;
    void statusChanged(const std::string& t) override { statuses.push_back(t); }
    void sqlEchoed(const std::string& t) override { echoes.push_back(t); }
    void warning(const UserMessage& m) override { warnings.push_back(m); }
    void errorLogged(const sigfis::ErrorRow& r, int count) override {
        errors.push_back(r);
        lastErrorCount = count;
    }
};

class SigfisFixture {
public:
    // Year 2018, entity 1, month 3, unit "0001", destination folder inside the program folder.
    SigfisFixture();
    ~SigfisFixture();

    const std::filesystem::path& programFolder() const { return folder_; }
    db::Connection& db() { return session_->connection(); }
    Session& session() { return *session_; }
    sigfis::WriterContext& frame() { return *frame_; }
    sigfis::RunControl& control() { return control_; }
    const sigfis::Progress& progress() const { return control_.progress(); }
    const sigfis::MonthReport& report() const { return frame_->report(); }
    RecordingEvents& events() { return events_; }
    // The month the frame writes for; a change gives the frame a new month context.
    const sigfis::MonthContext& month() const { return frame_->month(); }
    void changeMonth(const std::function<void(sigfis::MonthContext&)>& change);
    void changeRequest(const std::function<void(sigfis::GenerationRequest&)>& change);
    std::filesystem::path dataFolder() const;        // "D": PLANO_CONTAS_RJ.XML lives here
    std::filesystem::path definitionsFolder() const; // "TD": the item and source tables

    // Sets the period of a month of 2018 and the month folder, and marks the files.
    void selectMonth(int month);
    void select(std::initializer_list<const char*> files);

    // Runs one catalogue writer for the selected month; answers the file's bytes, or
    // nullopt when the file was not left in the month folder.
    std::optional<std::string> run(const std::string& fileName);
    std::filesystem::path monthFolder() const { return frame_->month().monthFolder; }

private:
    std::filesystem::path folder_;
    RecordingEvents events_;
    sigfis::RunControl control_{events_};
    std::unique_ptr<Session> session_;
    std::unique_ptr<sigfis::WriterContext> frame_;
};

// Bytes of a file under tests/data/sigfis/ (expected outputs).
std::string expectedFile(const std::string& name);
// Writes the bytes to tests/data/sigfis/<name> when TCERJ_REGRAVAR_ESPERADOS=1 (to refresh
// the expected outputs after a deliberate change), and answers whether it did.
bool refreshExpected(const std::string& name, const std::string& bytes);

} // namespace tcerj::test
