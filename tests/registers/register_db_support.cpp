/*
 * Builds a throwaway database for the register tests and gives them helpers to query it.
 * RegisterDatabase creates an empty trial database file in a temporary folder, opens a connection
 * and a 2018 register on it, and keeps a small court chart. Unless books are turned off, the
 * constructor inserts entities, ledger accounts, bank accounts, book entries and statement lines,
 * and the tests' expected rows are traced from these. run, scalar, count and sequences all work on
 * the one connection. openOther opens a second connection to the same file to act as another
 * workstation.
 */
#include "register_db_support.h"

#include "db/result_set.h"
#include "demo/trial_database.h"
#include "params/datapacket.h"
#include "tests/support/empty_trial_database.h"

namespace tcerj::test {

namespace {

// Creates the empty trial database as CONCILIA.FDB inside the given folder and returns its path.
std::filesystem::path created(const std::filesystem::path& folder) {
    return createEmptyTrialDatabase(folder / "CONCILIA.FDB");
}

// One ORDCAI book entry. A nullptr dtconcilia is stored as NULL, which leaves the entry pending.
struct Book {
    int seq;
    const char* conta;
    Date dtlan;
    const char* cheqn;
    const char* nome;
    const char* credi;
    const char* debit;
    db::Param dtconcilia;
};

// One ORDCAIBANCO statement line. A nullptr dtcontabilizado leaves it not yet accounted.
struct Statement {
    int nlanc;
    const char* conta;
    Date dtconcilia;
    const char* nome;
    const char* debit;
    const char* credi;
    db::Param dtcontabilizado;
};

// Dereferences the parse result, so it is used only on the literal amounts written in this file.
Decimal money(const char* text) {
    return *Decimal::parse(text);
}

} // namespace

// Takes the day first, then the month and year, the reverse of Date's field order.
Date day(int d, int m, int y) {
    return Date{y, m, d};
}

// The 2018 code 1.1.1.1.1.06.00 has two rows: sequence 8 for source 0100 and sequence 7 for no
// source. 1.1.1.1.1.07.00 exists only for 2017, so account 1004 gets ledger digits but no current
// account.
registers::CourtChart RegisterDatabase::testChart() {
    DataPacket packet({stringField("ANO", 4), stringField("CODIGO", 30),
                       stringField("DESCRICAO", 255), integerField("SEQ"),
                       stringField("FONCODIGO2", 5), stringField("TIPO", 1)});
    const auto add = [&](const char* ano, const char* codigo, const char* tipo, int seq,
                         const char* source) {
        const auto i = packet.appendRow();
        packet.setValue(i, "ANO", Cell(std::string(ano)));
        packet.setValue(i, "CODIGO", Cell(std::string(codigo)));
        packet.setValue(i, "DESCRICAO", Cell(std::string("CONTA ") + codigo));
        packet.setValue(i, "SEQ", Cell(std::int64_t{seq}));
        packet.setValue(i, "FONCODIGO2", Cell(std::string(source)));
        packet.setValue(i, "TIPO", Cell(std::string(tipo)));
    };
    add("2018", "1.1.1.1.1.06.00", "1", 7, "");
    add("2018", "1.1.1.1.1.06.00", "1", 8, "0100");
    add("2018", "1.1.1.1.1.00.00", "0", 1, ""); // synthetic: never found
    add("2017", "1.1.1.1.1.07.00", "1", 9, ""); // another year only
    return registers::CourtChart(std::move(packet), "2018");
}

// file_ is built from folder_'s path and connection_ from file_, so these members must be declared
// in that order for the initialisers to see built values.
RegisterDatabase::RegisterDatabase(bool withBooks)
    : folder_("tcerj-registers-"), file_(created(folder_.path())),
      connection_(db::Connection::open(demo::localParams(file_))), register_(connection_, "2018"),
      chart_(testChart()) {
    // CODAUDESP 1511 becomes entity 1's UNIDADE. TRAVADIARIO is cleared so that no month starts
    // out locked.
    run("UPDATE TABEMPRESA SET CODAUDESP = 1511, TRAVADIARIO = NULL WHERE EMPRESA = 1");
    run("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CAMARA MUNICIPAL', 2222)");
    if (!withBooks)
        return;
    // 111110600 has a court code. 111110699 has an empty one, which leaves 1002 with no ledger
    // digits or current account, and 111110700 has a code that only the 2017 chart holds.
    run("INSERT INTO CONPLA_TCE (BALCO, TITCO, CODIGO_TCE, TIPO) VALUES "
        "('111110600', 'BANCOS', '1.1.1.1.1.06.00', 'A')");
    run("INSERT INTO CONPLA_TCE (BALCO, TITCO, CODIGO_TCE, TIPO) VALUES "
        "('111110699', 'SEM CODIGO', '', 'A')");
    run("INSERT INTO CONPLA_TCE (BALCO, TITCO, CODIGO_TCE, TIPO) VALUES "
        "('111110700', 'FORA DO PLANO', '1.1.1.1.1.07.00', 'A')");
    // Every bank account uses bank 001 and agency 1234-5, so a current account is 00112345
    // followed by the account number.
    const auto bank = [&](const char* conta, int entity, const char* balcoTce, const char* balco,
                          const char* source) {
        run("INSERT INTO DESCON (CONTA, BANCO, AGENCIA, EMPRESA, FONCODIGO, BALCO_TCE, RECUR, "
            "BALCO) VALUES (?, '001', '1234-5', ?, ?, ?, 'MOVIMENTO', ?)",
            {conta, entity, source, balcoTce, balco});
    };
    bank("1001", 1, "111110600", "111106", "0100");
    bank("1002", 1, "111110699", "111106", "0100");
    bank("1003", 1, "111110600", "311101", "0100"); // an adjustment account, never reconciled
    bank("1004", 1, "111110700", "111106", "");
    bank("2001", 2, "111110600", "111106", "");

    // Entry 100 was matched on January 2. Entries 103 and 105 come from 2017, and only 103 is
    // still pending. 104 is matched on March 5, so it becomes a March regularisation. 303 sits on
    // adjustment account 1003, which is never reconciled.
    const std::vector<Book> books = {
        {100, "1001", day(2, 1), "", "SALDO INICIAL", "1000", "0", day(2, 1)},
        {101, "1001", day(5, 3), "123", "CHEQUE 123", "0", "100", nullptr},
        {102, "1001", day(7, 3), "", "DEPOSITO", "200", "0", nullptr},
        {103, "1001", day(20, 12, 2017), "99", "CHEQUE ANTIGO", "0", "50", nullptr},
        {104, "1001", day(10, 2), "124", "CHEQUE FEVEREIRO", "0", "30", day(5, 3)},
        {105, "1001", day(15, 12, 2017), "98", "CHEQUE COMPENSADO", "0", "20", day(10, 1)},
        {201, "2001", day(6, 3), "7", "CHEQUE CAMARA", "0", "70", nullptr},
        {202, "2001", day(6, 2), "8", "CHEQUE CAMARA FEV", "0", "60", nullptr},
        {301, "1002", day(8, 3), "", "SEM RELACIONAMENTO", "0", "40", nullptr},
        {302, "1004", day(3, 3), "", "FORA DO PLANO", "0", "15", nullptr},
        {303, "1003", day(3, 3), "", "AJUSTE", "0", "11", nullptr},
    };
    for (const auto& b : books)
        run("INSERT INTO ORDCAI (SEQ_ORDCAI, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT, DTCONCILIA) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {b.seq, b.conta, b.dtlan, b.cheqn, b.nome, money(b.credi), money(b.debit),
             b.dtconcilia});
    // 501 and 502 are March items. 503 was accounted on March 2, so it becomes a March
    // regularisation.
    const std::vector<Statement> statement = {
        {501, "1001", day(12, 3), "TARIFA", "5", "0", nullptr},
        {502, "1001", day(14, 3), "RENDIMENTO", "0", "8", nullptr},
        {503, "1001", day(20, 2), "TARIFA FEV", "3", "0", day(2, 3)},
    };
    for (const auto& s : statement)
        run("INSERT INTO ORDCAIBANCO (NLANC, CONTA, DTCONCILIA, NOME, DEBIT, CREDI, "
            "DTCONTABILIZADO) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {s.nlanc, s.conta, s.dtconcilia, s.nome, money(s.debit), money(s.credi),
             s.dtcontabilizado});
}

// Opens a separate connection with its own transactions, so its locks block connection_ the way a
// second workstation would.
db::Connection RegisterDatabase::openOther() const {
    return db::Connection::open(demo::localParams(file_));
}

void RegisterDatabase::run(std::string_view sql, const db::Params& params) {
    connection_.execute(sql, params);
}

// Returns the first column of the first row, trimmed. No row, or NULL, gives an empty string.
std::string RegisterDatabase::scalar(std::string_view sql, const db::Params& params) {
    auto rs = connection_.query(sql, params);
    if (!rs.next())
        return {};
    return rs.textTrimmed(0).value_or("");
}

// No row, or NULL, counts as 0.
std::int64_t RegisterDatabase::count(std::string_view sql, const db::Params& params) {
    auto rs = connection_.query(sql, params);
    return rs.next() ? rs.integer(0).value_or(0) : 0;
}

// SEQUENCIAL 0 is excluded, so balance rows never appear. where is pasted in as it is, so it must
// begin with AND.
std::vector<std::int64_t> RegisterDatabase::sequences(int entity, std::string_view where) {
    std::vector<std::int64_t> out;
    auto rs = connection_.query(
        "SELECT SEQUENCIAL FROM CONCILIACAO_RJ WHERE EMPRESA = ? AND SEQUENCIAL <> 0 " +
            std::string(where) + " ORDER BY SEQUENCIAL",
        {entity});
    while (rs.next())
        out.push_back(rs.integer(0).value_or(0));
    return out;
}

// Locks the ledger up to the month's last day of 2018; month 3, for example, gives 2018-03-31.
void RegisterDatabase::lockLedger(int entity, int month) {
    run("UPDATE TABEMPRESA SET TRAVADIARIO = ? WHERE EMPRESA = ?",
        {Date{2018, month, daysInMonth(2018, month)}, entity});
}

} // namespace tcerj::test
