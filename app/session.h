// The main data module: the one database connection of the run, the fiscal year as the
// database states it, and the names of the court's parameter files. Created first; every
// other piece works through it.
#pragma once

#include "app/zeph_ini.h"
#include "common/error.h"
#include "db/connection.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tcerj {

inline constexpr const char* ArqPlanoXML = "PLANO_CONTAS_RJ.XML";
inline constexpr const char* ArqPlanoOrigemXML = "PLANO_CONTAS_RJ_2013.XML";
inline constexpr const char* ArqConfPlanoXML = "CONFIG_PLANO_CONTAS_RJ_2013.XML";
inline constexpr const char* ArqEspRecXML = "ESP_RECEITA_RJ_2013.XML";
inline constexpr const char* ArqEspDesXML = "ESP_DESPESA_RJ_2013.XML";
inline constexpr const char* ArqFontRecXML = "FONTE_RECURSO_RJ_2013.XML";
inline constexpr const char* ArqPlanoPadraoXML = "PLANO_PADRAO_RJ.XML";

// The database named by ZEPH.INI cannot be reached: the program must end after showing it.
// The message says what is wrong when it is known (a refused password, a server that does
// not answer, a file the server cannot open), with the database's path and what to do; the
// plain text stays for a database file that is really missing.
class DatabaseNotFound : public UserError {
public:
    DatabaseNotFound();
    explicit DatabaseNotFound(const std::string& diagnosis);
    static constexpr const char* kTitle = "Erro na Base de Dados";
};

// Why the database of the folder code cannot be opened, or nothing when it can.
std::optional<std::string> connectionProblem(const ZephIni& ini, std::string_view fileName,
                                             std::string_view code);

// "ZEPH" + year + ".FDB"
std::string databaseFileName(std::string_view year);

// The connection parameters for a database file in the folder of a code ("D", "B").
db::ConnectionParams connectionParams(const ZephIni& ini, std::string_view folderCode,
                                      std::string_view fileName);

// Whether a connection to the file in the folder of the code opens and closes; the code's
// first "D" becomes "B". Any failure answers false and shows nothing.
bool testConnect(const ZephIni& ini, std::string_view fileName, std::string_view code);

class Session {
public:
    // Checks that the database can be reached (DatabaseNotFound otherwise), opens the
    // connection, reads the fiscal year and makes the first-start copy of the chart.
    static Session open(ZephIni ini);

    Session(Session&&) noexcept = default;
    Session& operator=(Session&&) noexcept = default;

    db::Connection& connection() { return connection_; }
    const std::string& fiscalYear() const { return fiscalYear_; }
    const ZephIni& ini() const { return ini_; }

    // Year data folder ("D") and definitions folder ("TD"), read from ZEPH.INI now.
    std::filesystem::path dataFolder() const;
    std::filesystem::path definitionsFolder() const;

    // Notes of the opening worth telling the user (such as a chart that could not be
    // copied); the session still works.
    const std::vector<std::string>& openingNotes() const { return notes_; }

    // Drops and reopens the connection (after "UNABLE TO COMPLETE").
    void reconnect();

private:
    Session(ZephIni ini, db::Connection connection);
    void copyChartOnFirstStart();

    ZephIni ini_;
    db::Connection connection_;
    std::string fiscalYear_;
    std::vector<std::string> notes_;
};

} // namespace tcerj
