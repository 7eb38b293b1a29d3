#include "sigfis/generation_run.h"

#include "common/date_routines.h"
#include "common/error.h"
#include "db/connection.h"
#include "sigfis/catalog.h"
#include "sigfis/parallel_writers.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace tcerj::sigfis {
namespace {

long long entityNumber(const WriterContext& frame) {
    return std::stoll(frame.input.entity);
}

void logPrecheck(WriterContext& frame, const std::string& pseudoFile, const std::string& solution,
                 const std::string& error) {
    frame.CurrentFile = pseudoFile;
    frame.logError(0, "VAZIO", solution, error);
    frame.FileStatus = "2";
    frame.stopRequested = true;
    frame.CurrentFile.clear();
}

void startErrorLogFile(const std::filesystem::path& programFolder) {
    const auto file = programFolder / kErrorLogFile;
    std::error_code ec;
    std::filesystem::remove(file, ec);
    ErrorLog{}.save(file);
}

} // namespace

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
    const long long entity = entityNumber(frame);
    auto ledger = frame.connection().query(
        "SELECT FIRST 1 A.Sequencia FROM CONDIA_TCE A   INNER JOIN CONPLA_TCE B ON B.BALCO = "
        "A.BALCO   LEFT JOIN TABEMPRESA E ON E.EMPRESA = A.UG  WHERE   (A.DATAE >= ?  AND "
        "A.DATAE <= ?)   AND (E.EMPRESA = ? OR E.EMPRESA IS NULL) ",
        {frame.PeriodStart, frame.PeriodEnd, entity});
    const bool hasLedger = ledger.next();
    ledger.close();
    if (hasLedger) {
        auto related = frame.connection().query(
            "SELECT FIRST 1 A.BALCO FROM CONPLA_TCE A WHERE A.CODIGO_TCE IS NOT NULL");
        const bool anyRelated = related.next();
        related.close();
        if (!anyRelated) {
            frame.events().warning(
                {"Atenção", "Plano de Contas não Parametrizado!", MessageIcon::Warning});
            logPrecheck(frame, "PLANO DE CONTAS",
                        "Necessário Parametrizar o Plano antes de Prosseguir. Neste Sistema > "
                        "Relacionamento > Plano de Contas",
                        "Plano de Contas sem Parametrização.");
        }
        return;
    }
    auto activity = frame.connection().query(
        "SELECT (SELECT COUNT(*) FROM DESPES D INNER JOIN DESDIS B ON B.FICHA = D.FICHA "
        "INNER JOIN TABEMPRESA E ON E.EMPRESA = B.EMPRESA WHERE D.DATAE >= ? AND D.DATAE <= ? "
        "AND E.EMPRESA = ?) + (SELECT COUNT(*) FROM RECEIT R INNER JOIN RECDIS B ON B.FICHA = "
        "R.FICHA INNER JOIN TABEMPRESA E ON E.EMPRESA = B.EMPRESA WHERE R.DTLAN >= ? AND "
        "R.DTLAN <= ? AND E.EMPRESA = ?) AS TOTAL FROM CADCLI",
        {frame.PeriodStart, frame.PeriodEnd, entity, frame.PeriodStart, frame.PeriodEnd, entity});
    const long long total = activity.next() ? activity.integer(0).value_or(0) : 0;
    activity.close();
    if (total <= 0)
        return;
    const std::string ug = "\"" + frame.input.entity + " - " + frame.input.entityName + "\"!";
    frame.events().warning(
        {"Atenção",
         "Não há lançamentos no Diário na UG " + ug +
             "\rNecessário Finalizar o periodo pedido e anteriores no Sistema \"DIARIO/RAZÃO\""
             "\r\rObs.: O Diário precisa esta sem erros. Caso tenha, podem ocorrer "
             "inconsistências nos arquivos.",
         MessageIcon::Warning});
    logPrecheck(frame, "DIARIO RAZÃO",
                "Necessário Finalizar o diario no periodo pedido e anteriores para poder gerar "
                "alguns arquivos. Sistema \"DIARIO/RAZÃO\"",
                "Não há lançamentos no Diário na UG " + ug);
}

RunOutcome generateMonths(WriterContext& frame, int month, int workers) {
    RunOutcome outcome;
    auto& db = frame.connection();
    {
        auto cliente = db.query("SELECT CAST(MEXER AS VARCHAR(10)) FROM CADCLI");
        frame.FiscalYear = cliente.next() ? cliente.textTrimmed(0).value_or("") : "";
    }
    const int year = std::stoi(frame.FiscalYear);
    std::optional<Date> lock;
    {
        auto rows =
            db.query("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = ?", {entityNumber(frame)});
        if (rows.next())
            lock = rows.date(0);
    }
    const int first = month == kAllMonths ? 1 : month;
    const int last = month == kAllMonths ? 12 : month;
    const auto programFolder = frame.session().ini().programFolder();
    std::unique_ptr<ParallelWriters> parallel;
    if (workers > 1)
        parallel = std::make_unique<ParallelWriters>(frame, workers);
    for (int m = first; m <= last; ++m) {
        frame.PeriodStart = Date{year, m, 1};
        frame.PeriodEnd = Date{year, m, lastDayOfMonth(m, year)};
        if (lock && !lock->isZero() && *lock < frame.PeriodEnd) {
            outcome.end = RunEnd::StoppedByLock;
            outcome.lockStoppedAt = m;
            break;
        }
        frame.resetMonth();
        startErrorLogFile(programFolder);
        frame.UnitCode = frame.input.managingUnit;
        frame.MonthFolder = frame.input.outputRoot / monthFolderName(m);
        std::error_code ec;
        if (!std::filesystem::is_directory(frame.input.outputRoot, ec))
            throw UserError("A pasta de destino não existe: " + frame.input.outputRoot.string());
        std::filesystem::create_directory(frame.MonthFolder, ec);
        if (ec)
            throw UserError("Não é possível criar o diretório: " + frame.MonthFolder.string());
        frame.events().monthStarted(m, month == kAllMonths ? "Gerando o mês de " + monthName(m)
                                                           : std::string("Gerando..."));
        frame.notifyProgress();
        runPrechecks(frame);
        if (parallel) {
            parallel->runMonth();
        } else {
            for (const auto& entry : writerCatalog()) {
                frame.CurrentFile = std::string(entry.fileName);
                if (entry.write)
                    entry.write(frame);
                else
                    frame.fileStage("0"); // unselectable: only the progress moves
            }
        }
        if (!frame.log.rows().empty())
            frame.log.save(programFolder / kErrorLogFile);
        MonthResult result{m,
                           frame.MonthFolder,
                           frame.files,
                           frame.log.rows(),
                           frame.withErrors,
                           frame.cancelRequested()};
        outcome.months.push_back(std::move(result));
        frame.events().monthFinished(m);
        if (frame.cancelRequested()) {
            outcome.end = RunEnd::Cancelled;
            break;
        }
    }
    // "Até o mês finalizado" asks for the months up to the lock: reaching it after at least
    // one month is how such a run ends normally. Only a run that generated nothing because
    // of the lock counts as stopped by it.
    if (month == kAllMonths && outcome.end == RunEnd::StoppedByLock && !outcome.months.empty())
        outcome.end = RunEnd::Completed;
    frame.progress.overall = frame.progress.overallMaximum;
    if (frame.progress.partMaximum == Progress::kUnknownRows)
        frame.progress.partMaximum = frame.progress.part;
    frame.progress.part = frame.progress.partMaximum;
    frame.notifyProgress();
    return outcome;
}

} // namespace tcerj::sigfis
