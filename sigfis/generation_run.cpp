#include "sigfis/generation_run.h"

#include "common/date_routines.h"
#include "common/error.h"
#include "common/folder_lock.h"
#include "common/utf8_path.h"
#include "db/connection.h"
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
    for (int m = first; m <= last; ++m) {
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
        context->monthFolder = request.outputRoot / monthFolderName(m);
        const SharedMonth shared = std::move(context);
        frame.setMonth(shared);
        std::error_code ec;
        if (!std::filesystem::is_directory(request.outputRoot, ec))
            throw UserError("A pasta de destino não existe: " + request.outputRoot.string());
        // One run at a time writes a month folder: another one (another installation, another
        // workstation on the server) is refused at once instead of mixing its records in.
        std::unique_ptr<FolderLock> folderLock;
        if (!request.options.validateOnly) {
            std::filesystem::create_directory(shared->monthFolder, ec);
            if (ec)
                throw UserError("Não é possível criar o diretório: " +
                                shared->monthFolder.string());
            std::string holder;
            folderLock = FolderLock::tryLock(shared->monthFolder, holder);
            if (!folderLock)
                throw UserError("A pasta " + pathToUtf8(shared->monthFolder) +
                                " está sendo gravada por outra geração (" +
                                (holder.empty() ? std::string("quem não se sabe") : holder) +
                                "). Espere ela terminar ou escolha outra pasta de destino.");
        }
        control.events().monthStarted(m, month == kAllMonths ? "Gerando o mês de " + monthName(m)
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
        // The manifest goes beside the folder sent, so the sent files can be told apart later.
        if (!request.options.validateOnly && !control.cancelRequested())
            writeMonthManifest(shared->monthFolder);
        // The log describes the last month the run went through: it is replaced whole (through
        // a temporary file) only now, so a run that fails midway leaves the last finished
        // month's log as it was.
        const MonthReport& report = frame.report();
        report.log.save(programFolder / kErrorLogFile);
        MonthResult result{m,
                           request.options.validateOnly ? std::filesystem::path()
                                                        : shared->monthFolder,
                           report.files,
                           report.log.rows(),
                           report.withErrors,
                           control.cancelRequested()};
        outcome.months.push_back(std::move(result));
        control.events().monthFinished(m);
        if (control.cancelRequested()) {
            outcome.end = RunEnd::Cancelled;
            break;
        }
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
