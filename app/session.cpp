#include "app/session.h"

#include "app/resolve_path.h"
#include "common/file_routines.h"
#include "db/result_set.h"
#include "db/transaction.h"
#include "params/datapacket_io.h"

#include <system_error>

namespace tcerj {

DatabaseNotFound::DatabaseNotFound()
    : UserError("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.") {}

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
    if (!testConnect(ini, fileName, "D"))
        throw DatabaseNotFound();
    Session opened(ini, db::Connection::open(connectionParams(ini, "B", fileName)));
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
    if (std::filesystem::exists(target, ec))
        return; // the working copy lives on its own once made
    const auto source = definitionsFolder() / ArqPlanoOrigemXML;
    try {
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
    connection_ = db::Connection::open(connectionParams(ini_, "B", databaseFileName(ini_.ano())));
}

} // namespace tcerj
