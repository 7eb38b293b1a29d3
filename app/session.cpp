/*
 * Opens the run's one database connection from ZEPH.INI and turns a failed connection into a
 * message the user can act on. Session::open first probes the database in the B folder
 * (connectionProblem turns D into B) and throws DatabaseNotFound with the diagnosis when the probe
 * fails. It then opens the lasting connection, reads the fiscal year from CADCLI, and copies the
 * court's chart into the year data folder when it is not yet there. Connection parameters are
 * rebuilt from ZEPH.INI on each call.
 */
#include "app/session.h"

#include "app/resolve_path.h"
#include "common/file_routines.h"
#include "db/error.h"
#include "db/result_set.h"
#include "db/transaction.h"
#include "params/datapacket_io.h"

#include <system_error>

namespace tcerj {

namespace {

constexpr const char* kNotFound =
    "Base de Dados do sistema não encontrada !!! O Sistema será finalizado.";

bool mentions(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// What the engine's refusal means for the person at the desk; nothing when it is the plain
// "file not there", which keeps the system's own text.
std::optional<std::string> diagnosis(const db::DbError& e, const db::ConnectionParams& params,
                                     bool serverMode, const std::string& server) {
    // The engine's own message is preferred; the exception text stands in when it is empty.
    const std::string& message = e.dbMessage().empty() ? std::string(e.what()) : e.dbMessage();
    const std::string where = " (banco " + params.database + ")";
    // Checks run in order and the first match wins: a refused login, then (server mode only) a
    // network failure, then a missing file, then permissions, then a lock.
    if (e.hasGdsCode(db::gds::login))
        return "O servidor recusou o usuário \"" + params.user + "\" ou a sua senha" + where +
               ". Confira as chaves Usuario_Base_Dados e Senha_Base_Dados do ZEPH.INI (em branco: "
               "a conta padrão do sistema) e o usuário cadastrado no servidor Firebird.";
    if (serverMode && (e.hasGdsCode(db::gds::networkError) || mentions(message, "connect")))
        return "O servidor " + server + " não respondeu" + where +
               ": o serviço Firebird está parado, a porta está errada ou a rede não chega a ele. "
               "Confira a chave Servidor do ZEPH.INI (nome/porta) e se o servidor está no ar.";
    const bool missing = mentions(message, "No such file") || mentions(message, "not found") ||
                         mentions(message, "I/O error during \"open\"") ||
                         mentions(message, "CreateFile");
    // Texts are matched as "ermission" so that both "Permission" and "permission" hit; a
    // missing-file text that also mentions permission falls through to the permission message.
    if (missing && !mentions(message, "ermission")) {
        // Locally a missing file returns nothing, so the caller keeps the plain kNotFound text.
        if (!serverMode)
            return std::nullopt;
        return "O servidor " + server + " não encontrou o arquivo do banco" + where +
               ". Confira a chave Caminho_Base_Dados do ZEPH.INI (o caminho no servidor) e "
               "SO_Servidor.";
    }
    if (mentions(message, "ermission") || mentions(message, "read-only") ||
        mentions(message, "read only"))
        return "O arquivo do banco não pode ser aberto para gravação" + where +
               ": o sistema precisa ler e gravar nele. Confira as permissões do arquivo e da "
               "pasta.";
    if (mentions(message, "lock") || mentions(message, "in use"))
        return "O banco está em uso por outro programa que não o deixa ser aberto" + where +
               ". Feche o outro programa (ou use o servidor Firebird) e abra de novo.";
    return "O banco não pôde ser aberto" + where + ": " + message +
           ". Se o arquivo estiver danificado, restaure a última cópia de segurança.";
}

} // namespace

DatabaseNotFound::DatabaseNotFound() : UserError(kNotFound) {}

DatabaseNotFound::DatabaseNotFound(const std::string& diagnosis)
    : UserError(diagnosis + " O Sistema será finalizado.") {}

std::optional<std::string> connectionProblem(const ZephIni& ini, std::string_view fileName,
                                             std::string_view code) {
    const db::ConnectionParams params = connectionParams(ini, connectionFolderCode(code), fileName);
    try {
        db::Connection connection = db::Connection::open(params);
        connection.close();
        return std::nullopt;
    } catch (const db::DbError& e) {
        const ZephSettings settings = ini.settings();
        // A nullopt diagnosis also maps to kNotFound, which Session::open recognises by comparing
        // texts.
        if (auto text = diagnosis(e, params, settings.serverMode(), settings.servidor))
            return text;
        return std::string(kNotFound);
    } catch (const std::exception&) {
        return std::string(kNotFound);
    }
}

std::string databaseFileName(std::string_view year) {
    return "ZEPH" + std::string(year) + ".FDB";
}

db::ConnectionParams connectionParams(const ZephIni& ini, std::string_view folderCode,
                                      std::string_view fileName) {
    const DatabaseCredentials credentials = ini.credentials();
    db::ConnectionParams params;
    params.database = resolvePath(ini, folderCode) + std::string(fileName);
    params.user = credentials.user;
    params.password = credentials.password.reveal();
    // The suite names a role that its databases do not have; Firebird then works with none.
    params.role = "RoleName";
    return params;
}

// Unlike connectionProblem, every failure, not only database errors, gives false with no
// diagnosis.
bool testConnect(const ZephIni& ini, std::string_view fileName, std::string_view code) {
    try {
        db::Connection connection =
            db::Connection::open(connectionParams(ini, connectionFolderCode(code), fileName));
        connection.close();
        return true;
    } catch (...) {
        return false;
    }
}

Session::Session(ZephIni ini, db::Connection connection)
    : ini_(std::move(ini)), connection_(std::move(connection)) {}

Session Session::open(ZephIni ini) {
    const std::string fileName = databaseFileName(ini.ano());
    if (const auto problem = connectionProblem(ini, fileName, "D"))
        throw *problem == kNotFound ? DatabaseNotFound() : DatabaseNotFound(*problem);
    // The check above used its own connection and closed it; this one, on B, is kept for the
    // session.
    Session opened(ini, db::Connection::open(connectionParams(ini, "B", fileName)));
    // Only the first CADCLI row is read; with none, the fiscal year stays empty.
    auto cliente = opened.connection_.query("SELECT CAST(MEXER AS VARCHAR(10)) FROM CADCLI");
    if (cliente.next())
        opened.fiscalYear_ = cliente.textTrimmed(0).value_or("");
    cliente.close();
    opened.copyChartOnFirstStart();
    return opened;
}

std::filesystem::path Session::dataFolder() const {
    return pathFromUtf8(resolvePath(ini_, "D"));
}

std::filesystem::path Session::definitionsFolder() const {
    return pathFromUtf8(resolvePath(ini_, "TD"));
}

void Session::copyChartOnFirstStart() {
    const auto target = dataFolder() / ArqPlanoXML;
    std::error_code ec;
    // exists with an error code reports false when it cannot check, so an unreadable target leads
    // to a copy attempt.
    if (std::filesystem::exists(target, ec))
        return; // the working copy lives on its own once made
    const auto source = definitionsFolder() / ArqPlanoOrigemXML;
    try {
        // Loading and saving go through the data packet reader and writer rather than a byte copy,
        // so a source that does not parse is caught and noted.
        saveDataPacketFile(loadDataPacketFile(source), target);
    } catch (const std::exception& e) {
        // Without the court's chart the program still opens; the generation refuses to
        // start until the working chart exists, and says so.
        notes_.push_back(std::string("Cópia inicial do plano de contas do TCE não realizada: ") +
                         e.what());
    }
}

void Session::reconnect() {
    connection_.close();
    // Parameters are read from ZEPH.INI again, so changes made to it since opening take effect.
    connection_ = db::Connection::open(connectionParams(ini_, "B", databaseFileName(ini_.ano())));
}

} // namespace tcerj
