#include "sigfis/generation_run.h"

#include "common/atomic_file.h"
#include "common/date_routines.h"
#include "common/error.h"
#include "common/folder_lock.h"
#include "common/staged_folder.h"
#include "common/utf8_path.h"
#include "db/connection.h"
#include "db/error.h"
#include "sigfis/catalog.h"
#include "sigfis/month_manifest.h"
#include "sigfis/parallel_writers.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace tcerj::sigfis {
std::string monthItem(int month) {
    if (month == kAllMonths)
        return kAllMonthsItem;
    const std::string mm = month < 10 ? "0" + std::to_string(month) : std::to_string(month);
    return mm + " - " + monthName(month);
}

std::string monthFolderName(int month) {
    return "MENSAL (" + monthItem(month) + ")";
}

int defaultWorkerCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(std::min(cores, 16U));
}

bool RunOutcome::anyErrors() const {
    for (const auto& m : months)
        if (m.withErrors)
            return true;
    return false;
}

void runPrechecks(WriterContext& frame) {
    const long long entity = frame.entity();
    auto ledger = frame.connection().query(
        R"sql(
            SELECT FIRST 1 A.Sequencia FROM CONDIA_TCE A   INNER JOIN CONPLA_TCE B ON B.BALCO = A.BALCO   LEFT JOIN TABEMPRESA E ON E.EMPRESA = A.UG  WHERE   (A.DATAE >= ?  AND A.DATAE <= ?)   AND (E.EMPRESA = ? OR E.EMPRESA IS NULL)
        )sql",
        {frame.periodStart(), frame.periodEnd(), entity});
    const bool hasLedger = ledger.next();
    ledger.close();
    if (hasLedger) {
        auto related = frame.connection().query(
            "SELECT FIRST 1 A.BALCO FROM CONPLA_TCE A WHERE A.CODIGO_TCE IS NOT NULL");
        const bool anyRelated = related.next();
        related.close();
        if (!anyRelated) {
            frame.warn({"Atenção", "Plano de Contas não Parametrizado!", MessageIcon::Warning});
            frame.logPrecheck(
                "PLANO DE CONTAS",
                "Necessário Parametrizar o Plano antes de Prosseguir. Neste Sistema > "
                "Relacionamento > Plano de Contas",
                "Plano de Contas sem Parametrização.");
        }
        return;
    }
    auto activity = frame.connection().query(
        R"sql(
            SELECT (SELECT COUNT(*) FROM DESPES D INNER JOIN DESDIS B ON B.FICHA = D.FICHA
            INNER JOIN TABEMPRESA E ON E.EMPRESA = B.EMPRESA WHERE D.DATAE >= ? AND D.DATAE <= ?
            AND E.EMPRESA = ?) + (SELECT COUNT(*) FROM RECEIT R INNER JOIN RECDIS B ON B.FICHA = R.FICHA INNER JOIN TABEMPRESA E ON E.EMPRESA = B.EMPRESA WHERE R.DTLAN >= ? AND R.DTLAN <= ? AND E.EMPRESA = ?) AS TOTAL FROM CADCLI
        )sql",
        {frame.periodStart(), frame.periodEnd(), entity, frame.periodStart(), frame.periodEnd(),
         entity});
    const long long total = activity.next() ? activity.integer(0).value_or(0) : 0;
    activity.close();
    if (total <= 0)
        return;
    const std::string ug =
        "\"" + std::to_string(entity) + " - " + frame.request().entityName + "\"!";
    frame.warn(
        {"Atenção",
         "Não há lançamentos no Diário na UG " + ug +
             "\rNecessário Finalizar o periodo pedido e anteriores no Sistema \"DIARIO/RAZÃO\""
             "\r\rObs.: O Diário precisa esta sem erros. Caso tenha, podem ocorrer "
             "inconsistências nos arquivos.",
         MessageIcon::Warning});
    frame.logPrecheck(
        "DIARIO RAZÃO",
        "Necessário Finalizar o diario no periodo pedido e anteriores para poder gerar "
        "alguns arquivos. Sistema \"DIARIO/RAZÃO\"",
        "Não há lançamentos no Diário na UG " + ug);
}

std::string failureReason(const std::exception& error) {
    if (const auto* db = dynamic_cast<const db::DbError*>(&error)) {
        for (const auto code : {db::gds::networkError, db::gds::netReadErr, db::gds::netWriteErr,
                                db::gds::lostDbConnection, db::gds::shutdown, db::gds::attShutdown})
            if (db->hasGdsCode(code))
                return "a conexão com o banco de dados foi perdida (o servidor parou, foi "
                       "desligado ou a rede caiu). Verifique o servidor e gere o mês de novo";
        if (!db->dbMessage().empty())
            return "o banco de dados recusou a consulta: " + db->dbMessage();
    }
    return error.what();
}

namespace {

std::string failureText(int month, const std::string& file, const std::exception& error,
                        const RunOutcome& finished, bool folderKept) {
    std::string text = "A geração parou em " + monthItem(month);
    if (!file.empty())
        text += ", no arquivo " + file;
    text += ": " + failureReason(error) + ".";
    if (folderKept)
        text += " A pasta " + monthFolderName(month) + " ficou como estava.";
    if (!finished.months.empty()) {
        text += " Concluído(s) antes, com arquivos e log gravados:";
        for (const auto& m : finished.months)
            text += " " + monthItem(m.month) + (&m == &finished.months.back() ? "." : ",");
    }
    return text;
}

} // namespace

RunOutcome generateMonths(Session& session, RunControl& control, const GenerationRequest& request,
                          int workers) {
    RunOutcome outcome;
    auto& db = session.connection();
    std::string fiscalYear;
    {
        auto cliente = db.query("SELECT CAST(MEXER AS VARCHAR(10)) FROM CADCLI");
        fiscalYear = cliente.next() ? cliente.textTrimmed(0).value_or("") : "";
    }
    const int year = std::stoi(fiscalYear);
    std::optional<Date> lock;
    {
        auto rows =
            db.query("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = ?", {request.entity});
        if (rows.next())
            lock = rows.date(0);
    }
    const int month = request.month;
    const int first = month == kAllMonths ? 1 : month;
    const int last = month == kAllMonths ? 12 : month;
    const auto programFolder = session.ini().programFolder();
    WriterContext frame(session, control);
    std::unique_ptr<ParallelWriters> parallel;
    if (workers > 1)
        parallel = std::make_unique<ParallelWriters>(frame, workers);
    int current = first;
    bool monthInProgress = false; // its folder may have been staged
    bool monthInPlace = false;    // its new folder took the old one's place
    try {
        for (int m = first; m <= last; ++m) {
            current = m;
            auto context = std::make_shared<MonthContext>();
            context->request = request;
            context->fiscalYear = fiscalYear;
            context->periodStart = Date{year, m, 1};
            context->periodEnd = Date{year, m, lastDayOfMonth(m, year)};
            if (lock && !lock->isZero() && *lock < context->periodEnd) {
                outcome.end = RunEnd::StoppedByLock;
                outcome.lockStoppedAt = m;
                break;
            }
            frame.resetMonth();
            context->unitCode = request.managingUnit;
            const auto monthFolder = request.outputRoot / monthFolderName(m);
            context->monthFolder = monthFolder;
            std::error_code ec;
            if (!std::filesystem::is_directory(request.outputRoot, ec))
                throw UserError("A pasta de destino não existe: " + request.outputRoot.string());
            // One run at a time writes a month folder: another one (another installation, another
            // workstation on the server) is refused at once instead of mixing its records in.
            // The month is written into a hidden folder beside it that takes its place only
            // when the month is done: a month that fails or is cancelled leaves the folder as
            // it was.
            std::unique_ptr<FolderLock> folderLock;
            std::unique_ptr<StagedFolder> staged;
            if (!request.options.validateOnly) {
                std::string holder;
                folderLock = FolderLock::tryLock(monthFolder, holder);
                if (!folderLock)
                    throw UserError("A pasta " + pathToUtf8(monthFolder) +
                                    " está sendo gravada por outra geração (" +
                                    (holder.empty() ? std::string("quem não se sabe") : holder) +
                                    "). Espere ela terminar ou escolha outra pasta de destino.");
                staged = std::make_unique<StagedFolder>(monthFolder);
                context->monthFolder = staged->staging();
            }
            const SharedMonth shared = std::move(context);
            frame.setMonth(shared);
            monthInProgress = true;
            control.events().monthStarted(m, month == kAllMonths
                                                 ? "Gerando o mês de " + monthName(m)
                                                 : std::string("Gerando..."));
            control.notifyProgress();
            runPrechecks(frame);
            if (parallel) {
                parallel->runMonth();
            } else {
                for (const auto& entry : writerCatalog()) {
                    if (entry.write)
                        entry.write(frame);
                    else
                        frame.beginFile(entry.fileName); // unselectable: only the progress moves
                }
            }
            const bool cancelled = control.cancelRequested();
            const MonthReport& report = frame.report();
            if (staged && !cancelled) {
                // What the user keeps in the month folder stays; the files this month began
                // are its own (rewritten, or gone when empty), and temporary files of an
                // interrupted run go.
                const BegunFiles& begun = *shared->begunFiles;
                staged->carryOver([&begun](const std::string& name, bool folder) {
                    return folder || (!begun.contains(name) && !isTemporaryFileName(name));
                });
                staged->commit();
                monthInPlace = true;
                // The manifest goes beside the folder sent, so the sent files can be told
                // apart later.
                writeMonthManifest(monthFolder);
            }
            staged.reset(); // a cancelled month's files go: the folder stays as it was
            // The log describes the last month the run finished: it is replaced whole (through
            // a temporary file) only now, so a run that fails midway or is cancelled leaves the
            // last finished month's log as it was.
            if (!cancelled)
                report.log.save(programFolder / kErrorLogFile);
            MonthResult result{m,
                               request.options.validateOnly ? std::filesystem::path() : monthFolder,
                               report.files,
                               report.log.rows(),
                               report.withErrors,
                               cancelled};
            outcome.months.push_back(std::move(result));
            monthInProgress = false;
            monthInPlace = false;
            control.events().monthFinished(m);
            if (cancelled) {
                outcome.end = RunEnd::Cancelled;
                break;
            }
        }
    } catch (const RunAborted&) {
        // Stopped at once: the month in progress left nothing behind.
        outcome.end = RunEnd::Cancelled;
    } catch (const GenerationFailed&) {
        throw;
    } catch (const std::exception& error) {
        std::string text =
            failureText(current, frame.currentFile(), error, outcome,
                        monthInProgress && !monthInPlace && !request.options.validateOnly);
        throw GenerationFailed(text, std::move(outcome));
    }
    // "Até o mês finalizado" asks for the months up to the lock: reaching it after at least
    // one month is how such a run ends normally. Only a run that generated nothing because
    // of the lock counts as stopped by it.
    if (month == kAllMonths && outcome.end == RunEnd::StoppedByLock && !outcome.months.empty())
        outcome.end = RunEnd::Completed;
    Progress& progress = control.progress();
    progress.overall = progress.overallMaximum;
    if (progress.partMaximum == Progress::kUnknownRows)
        progress.partMaximum = progress.part;
    progress.part = progress.partMaximum;
    control.notifyProgress();
    return outcome;
}

} // namespace tcerj::sigfis
