#include "app/session.h"

#include "app/db_result_set.h"
#include "app/db_transaction.h"
#include "app/resolve_path.h"
#include "common/file_routines.h"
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
    params.database = ResolvePath(ini, folderCode) + std::string(fileName);
    params.user = credentials.user;
    params.password = credentials.password.reveal();
    // The suite names a role that its databases do not have; Firebird then works with none.
    params.role = "RoleName";
    return params;
}

bool TestConnect(const ZephIni& ini, std::string_view fileName, std::string_view code) {
    try {
        db::Connection connection =
            db::Connection::open(connectionParams(ini, connectionFolderCode(code), fileName));
        connection.close();
        return true;
    } catch (...) {
        return false;
    }
}

Tdm::Tdm(ZephIni ini, db::Connection connection)
    : ini_(std::move(ini)), conexao_(std::move(connection)) {}

Tdm Tdm::open(ZephIni ini) {
    const std::string fileName = databaseFileName(ini.ano());
    if (!TestConnect(ini, fileName, "D"))
        throw DatabaseNotFound();
    Tdm tdm(ini, db::Connection::open(connectionParams(ini, "B", fileName)));
    auto cliente = tdm.conexao_.query("SELECT CAST(MEXER AS VARCHAR(10)) FROM CADCLI");
    if (cliente.next())
        tdm.exercicio_ = cliente.textTrimmed(0).value_or("");
    cliente.close();
    tdm.copyChartOnFirstStart();
    return tdm;
}

std::filesystem::path Tdm::dataFolder() const {
    return PathFromUtf8(ResolvePath(ini_, "D"));
}

std::filesystem::path Tdm::definitionsFolder() const {
    return PathFromUtf8(ResolvePath(ini_, "TD"));
}

void Tdm::copyChartOnFirstStart() {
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

void Tdm::reconnect() {
    conexao_.close();
    conexao_ = db::Connection::open(connectionParams(ini_, "B", databaseFileName(ini_.ano())));
}

} // namespace tcerj
