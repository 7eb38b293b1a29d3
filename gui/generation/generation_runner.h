// Runs generateMonths on a worker thread with its own database connection (opened as the
// session's is), so the window stays responsive and the form's lookups never share a
// connection with the run. Everything the run reports arrives as signals on the thread
// that owns the runner; a warning the run raises is shown there through the dialogs while
// the run waits for it to be answered. Only one run at a time in the whole program.
#pragma once

#include "app/zeph_ini.h"
#include "common/user_dialogs.h"
#include "sigfis/generation_run.h"

#include <QObject>
#include <QString>
#include <exception>
#include <memory>

namespace tcerj::gui {

// A run to start: where to connect, what to generate and on how many connections.
struct GenerationJob {
    ZephIni ini;
    sigfis::GenerationRequest request;
    // Files written at once, each on its own connection; the output is that of one.
    int workers = sigfis::defaultWorkerCount();
};

class GenerationRunner : public QObject {
    Q_OBJECT
public:
    GenerationRunner(UserDialogs& dialogs, QObject* parent = nullptr);
    // A run still going is cancelled and waited for.
    ~GenerationRunner() override;

    // False, and nothing starts, while any run of the program is going.
    bool start(GenerationJob job);
    // Heard by the run at its next row; safe at any time.
    void cancel();
    bool isRunning() const;
    static bool anyRunning();
    // Processes events until the run has ended.
    void waitForFinished();

signals:
    void statusChanged(const QString& title);
    void progressChanged(const tcerj::sigfis::Progress& progress);
    void fileAdded(std::size_t index, const tcerj::sigfis::FileEntry& entry);
    void fileUpdated(std::size_t index, const tcerj::sigfis::FileEntry& entry);
    void fileRemoved(std::size_t index);
    void sqlEchoed(const QString& text);
    void errorLogged(const tcerj::sigfis::ErrorRow& row, int runErrorCount);
    void monthStarted(int month, const QString& waitingText);
    void monthFinished(int month);
    void finished(const tcerj::sigfis::RunOutcome& outcome);
    void failed(std::exception_ptr error);

public:
    struct Shared;

private:
    void ended();
    UserDialogs& dialogs_;
    std::shared_ptr<Shared> shared_;
    bool running_ = false;
};

} // namespace tcerj::gui
