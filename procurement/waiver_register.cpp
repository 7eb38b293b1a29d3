/*
 * Keeps the DISPINEX waiver entries together with their PARTDISP items and CERTDISP certificates,
 * all keyed by CODIGO. open() reads the three tables in one read-only transaction and keeps the
 * values as read. save() later uses them: an edited entry is updated only when the stored row
 * still equals what was read, and its child rows are reconciled by deleting what left and
 * inserting what arrived. A new entry takes MAX(CODIGO)+1, with retries on a key clash. remove()
 * deletes the children and then the entry in one transaction, and the lookups feed the supplier,
 * product and agreement pickers.
 */
#include "procurement/waiver_register.h"

#include "common/text_filters.h"
#include "common/upper_case.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/result_set.h"
#include "db/transaction.h"

#include <algorithm>

namespace tcerj::procurement {
namespace {

// Titles of the error box; the specific reason goes in WaiverOutcome::failures.
constexpr const char* kSaveError = "Erro ao Gravar os Dados!";
constexpr const char* kDeleteError = "Erro ao Excluir o Registro!";
// Two workstations may take the same number; a few more tries than workstations that can
// plausibly save in the same instant.
constexpr int kNumberAttempts = 5;

// Twenty-two columns, CODIGO first; the INSERT in save() has one placeholder for each, filled by
// joined(codigo, entryValues(...)).
constexpr const char* kEntryColumns =
    "CODIGO, NUMDISP, MODALIDADE, TIPO_FUNDAM, NUM_FUNDAM, NUM_COMISSAO, DT_INICIO, OBJETO, "
    "BALSE_LEGAL, VALOR, DT_PUBL, VEIC_PUBL, NUMCONV, CPF_RESP, NOME_RESP, CARGO_RESP, "
    "DESCR_RESP, CANCELADO, MOT_CANC, DT_PUBL_CANC, DT_RETIF, EMPRESA";

// Text as stored: a stored row is found again by its exact values, blanks included.
std::string textOf(const db::ResultSet& rows, std::string_view column) {
    return rows.text(column).value_or("");
}

// An empty text is stored as NULL, as the window's fields leave an untouched column.
db::Param textParam(const std::string& text) {
    // Reading maps NULL to "" through textOf, and this maps it back, so a NULL column read and
    // sent again still compares equal under IS NOT DISTINCT FROM.
    return text.empty() ? db::Param() : db::Param(text);
}

// Columns are read by name, so the SELECT's order does not matter here, only that it holds every
// name used.
WaiverEntry entryOf(const db::ResultSet& r) {
    WaiverEntry e;
    e.codigo = r.integer("CODIGO").value_or(0);
    e.numdisp = textOf(r, "NUMDISP");
    e.modalidade = textOf(r, "MODALIDADE");
    e.tipoFundam = textOf(r, "TIPO_FUNDAM");
    e.numFundam = textOf(r, "NUM_FUNDAM");
    e.numComissao = textOf(r, "NUM_COMISSAO");
    e.dtInicio = r.date("DT_INICIO");
    e.objeto = textOf(r, "OBJETO");
    e.balseLegal = textOf(r, "BALSE_LEGAL");
    e.valor = r.decimal("VALOR");
    e.dtPubl = r.date("DT_PUBL");
    e.veicPubl = textOf(r, "VEIC_PUBL");
    e.numconv = r.integer("NUMCONV");
    e.cpfResp = textOf(r, "CPF_RESP");
    e.nomeResp = textOf(r, "NOME_RESP");
    e.cargoResp = textOf(r, "CARGO_RESP");
    e.descrResp = textOf(r, "DESCR_RESP");
    e.cancelado = textOf(r, "CANCELADO");
    e.motCanc = textOf(r, "MOT_CANC");
    e.dtPublCanc = r.date("DT_PUBL_CANC");
    e.dtRetif = r.date("DT_RETIF");
    e.empresa = r.integer("EMPRESA");
    return e;
}

// The entry's columns after CODIGO, in kEntryColumns' order.
db::Params entryValues(const WaiverEntry& e) {
    // NUMDISP goes as it is, not through textParam; checkEntry() requires digits in it before
    // anything is written.
    return {e.numdisp,
            textParam(e.modalidade),
            textParam(e.tipoFundam),
            textParam(e.numFundam),
            textParam(e.numComissao),
            e.dtInicio,
            textParam(e.objeto),
            textParam(e.balseLegal),
            e.valor,
            e.dtPubl,
            textParam(e.veicPubl),
            e.numconv,
            textParam(e.cpfResp),
            textParam(e.nomeResp),
            textParam(e.cargoResp),
            textParam(e.descrResp),
            textParam(e.cancelado),
            textParam(e.motCanc),
            e.dtPublCanc,
            e.dtRetif,
            e.empresa};
}

// Must list the same 21 columns in the same order as entryValues(), since save() pairs them one to
// one in both the SET and the WHERE.
constexpr const char* kEntryValueColumns[] = {
    "NUMDISP",      "MODALIDADE",  "TIPO_FUNDAM", "NUM_FUNDAM", "NUM_COMISSAO", "DT_INICIO",
    "OBJETO",       "BALSE_LEGAL", "VALOR",       "DT_PUBL",    "VEIC_PUBL",    "NUMCONV",
    "CPF_RESP",     "NOME_RESP",   "CARGO_RESP",  "DESCR_RESP", "CANCELADO",    "MOT_CANC",
    "DT_PUBL_CANC", "DT_RETIF",    "EMPRESA"};

// "A IS NOT DISTINCT FROM ? AND B IS NOT DISTINCT FROM ? ...": a row as it was read.
template <std::size_t N> std::string sameAs(const char* const (&columns)[N]) {
    // {"A", "B"} gives "A IS NOT DISTINCT FROM ? AND B IS NOT DISTINCT FROM ?"; unlike "=", this
    // treats two NULLs as equal, so rows with empty columns are still found.
    std::string sql;
    for (const char* c : columns) {
        if (!sql.empty())
            sql += " AND ";
        sql += std::string(c) + " IS NOT DISTINCT FROM ?";
    }
    return sql;
}

// Both lists follow the order of itemValues() and certificateValues(), which fill their
// placeholders.
constexpr const char* kItemColumns[] = {"ITEM", "CODIF", "CADPRO", "QUANT", "VALOR_TOTAL"};
constexpr const char* kCertificateColumns[] = {"CODIF",   "NCERT",   "TIPO",
                                               "DT_CERT", "DT_VALI", "ESPECIF"};

db::Params itemValues(const WaiverItem& i) {
    return {i.item, i.codif, i.cadpro, i.quant, i.valorTotal};
}

db::Params certificateValues(const WaiverCertificate& c) {
    return {c.codif, c.ncert, c.tipo, c.dtCert, c.dtVali, textParam(c.especif)};
}

// Puts CODIGO in front, matching both "CODIGO = ? AND ..." in the deletes and the column lists of
// the inserts.
db::Params joined(std::int64_t codigo, db::Params values) {
    values.insert(values.begin(), db::Param(codigo));
    return values;
}

// The rows of `from` that `to` does not hold, each counted as often as it occurs.
template <typename Row>
std::vector<Row> missingFrom(const std::vector<Row>& from, const std::vector<Row>& to) {
    // Marks each row of `to` once it has matched, so duplicates count separately: from [a, a, b]
    // and to [a] gives [a, b].
    std::vector<bool> used(to.size(), false);
    std::vector<Row> missing;
    for (const Row& row : from) {
        bool found = false;
        for (std::size_t i = 0; i < to.size() && !found; ++i)
            if (!used[i] && to[i] == row)
                found = used[i] = true;
        if (!found)
            missing.push_back(row);
    }
    return missing;
}

std::string failureText(const db::DbError& e) {
    return e.dbMessage().empty() ? std::string(e.what()) : e.dbMessage();
}

// An empty failure text adds no line, so fullText() shows only the title's text.
WaiverOutcome failed(const char* text, std::string failure) {
    WaiverOutcome out;
    out.message = {"Erro", text, MessageIcon::Error};
    if (!failure.empty())
        out.failures.push_back(std::move(failure));
    return out;
}

// The search as the lookups type it: upper case, anywhere in the column.
std::string pattern(std::string_view search) {
    // The search is cut to 200 bytes, trimmed and upper-cased: " abc " gives "%ABC%".
    return "%" + upperCase(trim(search.substr(0, std::min<std::size_t>(search.size(), 200)))) + "%";
}

// A lookup's rows: every row when nothing is typed, else those whose code, second column or
// upper-cased name holds the typed text (the same bound pattern in the three conditions).
db::ResultSet lookupRows(db::Connection& connection, const char* select, const char* where,
                         const char* order, std::string_view search) {
    // Blank input skips the WHERE and its parameters entirely.
    if (isBlank(search))
        return connection.query(std::string(select) + " " + order);
    const std::string like = pattern(search);
    return connection.query(std::string(select) + " WHERE " + where + " " + order,
                            {like, like, like});
}

} // namespace

// Compares only the DISPINEX columns, not items or certificates, so save() can skip the entry
// update when just the grids changed.
bool WaiverEntry::sameColumns(const WaiverEntry& o) const {
    return codigo == o.codigo && numdisp == o.numdisp && modalidade == o.modalidade &&
           tipoFundam == o.tipoFundam && numFundam == o.numFundam && numComissao == o.numComissao &&
           dtInicio == o.dtInicio && objeto == o.objeto && balseLegal == o.balseLegal &&
           valor == o.valor && dtPubl == o.dtPubl && veicPubl == o.veicPubl &&
           numconv == o.numconv && cpfResp == o.cpfResp && nomeResp == o.nomeResp &&
           cargoResp == o.cargoResp && descrResp == o.descrResp && cancelado == o.cancelado &&
           motCanc == o.motCanc && dtPublCanc == o.dtPublCanc && dtRetif == o.dtRetif &&
           empresa == o.empresa;
}

namespace {
WaiverProblem problemAt(WaiverField field, const char* message) {
    WaiverProblem p;
    p.field = field;
    p.message = message;
    return p;
}
} // namespace

// Checks run in window order and stop at the first problem, so the field named is the first
// invalid one.
std::optional<WaiverProblem> checkEntry(const WaiverEntry& e) {
    if (digitsOnly(e.numdisp).empty())
        return problemAt(WaiverField::Number, "Campo Número da Dispensa/Inexigibilidade Inválido!");
    if (trim(e.modalidade).empty())
        return problemAt(WaiverField::Modality, "Campo Modalidade Inválido!");
    if (trim(e.tipoFundam).empty())
        return problemAt(WaiverField::Foundation, "Campo Tipo de Fundamento Inválido!");
    if (trim(e.balseLegal).empty())
        return problemAt(WaiverField::LegalBasis, "Campo Base Legal Inválido!");
    if (trim(e.objeto).empty())
        return problemAt(WaiverField::Object, "Campo Objeto Inválido!");
    if (!e.valor)
        return problemAt(WaiverField::Value, "Campo Valor Previsto Inválido!");
    if (!e.dtInicio)
        return problemAt(WaiverField::StartDate, "Campo Data Dispensa Inválida!");
    const auto required = [](WaiverField grid, std::size_t row, const char* column) {
        return WaiverProblem{grid, std::string("O Campo ") + column + " deve ser preenchido!!", row,
                             column};
    };
    // Grid rows are reported from 0, with the column name the message and the focus use.
    for (std::size_t r = 0; r < e.items.size(); ++r) {
        const WaiverItem& i = e.items[r];
        if (!i.item)
            return required(WaiverField::Items, r, "ITEM");
        if (!i.codif)
            return required(WaiverField::Items, r, "CODIF");
        if (trim(i.cadpro).empty())
            return required(WaiverField::Items, r, "CADPRO");
    }
    for (std::size_t r = 0; r < e.certificates.size(); ++r) {
        const WaiverCertificate& c = e.certificates[r];
        if (!c.codif)
            return required(WaiverField::Certificates, r, "CODIF");
        if (trim(c.ncert).empty())
            return required(WaiverField::Certificates, r, "NCERT");
        if (trim(c.tipo).empty())
            return required(WaiverField::Certificates, r, "TIPO");
    }
    return std::nullopt;
}

// Carriage returns in the message become line feeds, and each failure follows on its own line.
std::string WaiverOutcome::fullText() const {
    std::string text = message.text;
    std::replace(text.begin(), text.end(), '\r', '\n');
    for (const auto& f : failures)
        text += "\n" + f;
    return text;
}

WaiverRegister::WaiverRegister(db::Connection& connection) : connection_(connection) {}

std::vector<WaiverSummary> WaiverRegister::list(std::optional<std::int64_t> entity,
                                                std::optional<int> month) {
    // FORNECEDORES counts the distinct suppliers among the entry's items; "WHERE 1 = 1" lets each
    // optional filter append its own " AND".
    std::string sql =
        "SELECT A.CODIGO, A.NUMDISP, A.MODALIDADE, A.OBJETO, A.VALOR, A.DT_INICIO, A.EMPRESA, "
        "(SELECT COUNT(DISTINCT P.CODIF) FROM PARTDISP P WHERE P.CODIGO = A.CODIGO) AS "
        "FORNECEDORES FROM DISPINEX A WHERE 1 = 1";
    db::Params params;
    if (entity) {
        sql += " AND A.EMPRESA = ?";
        params.emplace_back(*entity);
    }
    // Filters on the month number alone, so the same month of any year passes.
    if (month) {
        sql += " AND EXTRACT(MONTH FROM A.DT_INICIO) = ?";
        params.emplace_back(*month);
    }
    sql += " ORDER BY A.CODIGO ASCENDING";
    auto rows = connection_.query(sql, params);
    std::vector<WaiverSummary> out;
    while (rows.next()) {
        WaiverSummary s;
        s.codigo = rows.integer("CODIGO").value_or(0);
        s.numdisp = rows.textTrimmed("NUMDISP").value_or("");
        s.modalidade = rows.textTrimmed("MODALIDADE").value_or("");
        s.objeto = rows.textTrimmed("OBJETO").value_or("");
        s.valor = rows.decimal("VALOR");
        s.dtInicio = rows.date("DT_INICIO");
        s.empresa = rows.integer("EMPRESA");
        s.suppliers = static_cast<std::size_t>(rows.integer("FORNECEDORES").value_or(0));
        out.push_back(std::move(s));
    }
    return out;
}

std::optional<WaiverEntry> WaiverRegister::open(std::int64_t codigo) {
    // The header and both grids come from one transaction, so they are read together.
    auto tx = connection_.begin(db::TransactionMode::ReadOnly);
    auto rows = tx.query(std::string("SELECT ") + kEntryColumns + " FROM DISPINEX WHERE CODIGO = ?",
                         {codigo});
    // An entry that no longer exists gives nullopt with nothing else read.
    if (!rows.next())
        return std::nullopt;
    WaiverEntry entry = entryOf(rows);
    // The header's cursor is closed before the transaction opens the next query.
    rows.close();
    auto items = tx.query("SELECT ITEM, CODIF, CADPRO, QUANT, VALOR_TOTAL FROM PARTDISP WHERE "
                          "CODIGO = ? ORDER BY ITEM, CODIF, CADPRO",
                          {codigo});
    // The ORDER BY gives the grids a fixed order; save() compares rows by value, not by position,
    // so the order does not affect reconciliation.
    while (items.next())
        entry.items.push_back({items.integer("ITEM"), items.integer("CODIF"),
                               textOf(items, "CADPRO"), items.decimal("QUANT"),
                               items.decimal("VALOR_TOTAL")});
    auto certificates =
        tx.query("SELECT CODIF, NCERT, TIPO, DT_CERT, DT_VALI, ESPECIF FROM CERTDISP WHERE "
                 "CODIGO = ? ORDER BY CODIF, NCERT, TIPO",
                 {codigo});
    while (certificates.next())
        entry.certificates.push_back({certificates.integer("CODIF"), textOf(certificates, "NCERT"),
                                      textOf(certificates, "TIPO"), certificates.date("DT_CERT"),
                                      certificates.date("DT_VALI"),
                                      textOf(certificates, "ESPECIF")});
    tx.commit();
    return entry;
}

std::vector<EntityChoice> WaiverRegister::entities() {
    auto rows = connection_.query("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY NOME ASCENDING");
    std::vector<EntityChoice> out;
    // Columns are read by position: EMPRESA and NOME as selected.
    while (rows.next())
        out.push_back({rows.integer(0).value_or(0), rows.textTrimmed(1).value_or("")});
    return out;
}

std::vector<SupplierRow> WaiverRegister::suppliers(std::string_view search) {
    auto rows = lookupRows(connection_, "SELECT CODIF, NOME, INSMF FROM DESFOR",
                           "(CAST(CODIF AS VARCHAR(12)) LIKE CAST(? AS VARCHAR(210))) OR "
                           "(INSMF LIKE CAST(? AS VARCHAR(210))) OR "
                           "(UPPER(NOME) LIKE CAST(? AS VARCHAR(210)))",
                           "ORDER BY NOME ASCENDING", search);
    std::vector<SupplierRow> out;
    while (rows.next())
        out.push_back({rows.integer(0).value_or(0), rows.textTrimmed(1).value_or(""),
                       rows.textTrimmed(2).value_or("")});
    return out;
}

std::vector<ProductRow> WaiverRegister::products(std::string_view search) {
    auto rows = lookupRows(connection_, "SELECT CADPRO, DISC1, UNID1 FROM CADEST",
                           "(CADPRO LIKE CAST(? AS VARCHAR(210))) OR "
                           "(UNID1 LIKE CAST(? AS VARCHAR(210))) OR "
                           "(UPPER(DISC1) LIKE CAST(? AS VARCHAR(210)))",
                           "ORDER BY DISC1 ASCENDING", search);
    std::vector<ProductRow> out;
    while (rows.next())
        out.push_back({rows.textTrimmed(0).value_or(""), rows.textTrimmed(1).value_or(""),
                       rows.textTrimmed(2).value_or("")});
    return out;
}

std::vector<AgreementRow> WaiverRegister::agreements(std::string_view search) {
    auto rows = lookupRows(connection_, "SELECT CONVENIO, NOME, NUMCONV FROM CADCONV",
                           "(CAST(CONVENIO AS VARCHAR(12)) LIKE CAST(? AS VARCHAR(210))) OR "
                           "(NUMCONV LIKE CAST(? AS VARCHAR(210))) OR "
                           "(UPPER(NOME) LIKE CAST(? AS VARCHAR(210)))",
                           "ORDER BY CONVENIO ASCENDING", search);
    std::vector<AgreementRow> out;
    while (rows.next())
        out.push_back({rows.integer(0).value_or(0), rows.textTrimmed(1).value_or(""),
                       rows.textTrimmed(2).value_or("")});
    return out;
}

bool WaiverRegister::agreementExists(std::string_view typed) {
    const std::string text = trim(typed);
    // No agreement typed is acceptable.
    if (text.empty())
        return true;
    // More than nine characters or any non-digit is refused without a query; nine digits always
    // fit std::stoll.
    if (text.size() > 9 || digitsOnly(text) != text)
        return false;
    auto rows = connection_.query("SELECT 1 FROM CADCONV WHERE CONVENIO = ?", {std::stoll(text)});
    return rows.next();
}

WaiverOutcome WaiverRegister::save(const std::optional<WaiverEntry>& loaded,
                                   const WaiverEntry& edited) {
    // Validation runs before any transaction is opened, so an invalid entry touches nothing.
    if (auto problem = checkEntry(edited)) {
        WaiverOutcome out;
        out.message = {"Atenção", problem->message, MessageIcon::Warning};
        out.problem = std::move(problem);
        return out;
    }
    auto tx = connection_.begin();
    // For a new entry this stays 0 until the insert loop picks a number.
    std::int64_t codigo = loaded ? loaded->codigo : 0;
    try {
        if (!loaded) {
            // Another workstation may commit the same number first: our insert then waits
            // for it and is refused by the key, and the next number read sees its row.
            for (int attempt = 1;; ++attempt) {
                // With an empty table COALESCE gives 0, so the first entry gets 1; with MAX 41 the
                // next gets 42.
                auto next = tx.query("SELECT COALESCE(MAX(CODIGO), 0) AS CODIGO FROM DISPINEX");
                codigo = (next.next() ? next.integer(0).value_or(0) : 0) + 1;
                next.close();
                try {
                    tx.execute(std::string("INSERT INTO DISPINEX (") + kEntryColumns +
                                   ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                   "?, ?, ?, ?, ?, ?)",
                               joined(codigo, entryValues(edited)));
                    break;
                } catch (const db::DbError& e) {
                    // A key clash before the last attempt loops back to read the number again; any
                    // other error, or a clash on the fifth try, goes to the outer handler.
                    if (attempt < kNumberAttempts && db::isKeyViolation(e))
                        continue;
                    throw;
                }
            }
        } else if (!loaded->sameColumns(edited)) {
            // Builds "NUMDISP = ?, MODALIDADE = ?, ..." over all 21 columns.
            std::string set;
            for (const char* c : kEntryValueColumns)
                set += std::string(set.empty() ? "" : ", ") + c + " = ?";
            // Parameters: 21 new values for SET, then CODIGO, then the 21 values as read for the
            // sameAs() condition.
            db::Params params = entryValues(edited);
            params.emplace_back(loaded->codigo);
            for (auto& p : entryValues(*loaded))
                params.push_back(std::move(p));
            // No row updated means the entry was changed or deleted since it was opened; nothing
            // is written.
            if (tx.execute("UPDATE DISPINEX SET " + set + " WHERE CODIGO = ? AND " +
                               sameAs(kEntryValueColumns),
                           params) != 1) {
                tx.rollback();
                return failed(kSaveError, "A Dispensa/Inexigibilidade " +
                                              std::to_string(loaded->codigo) +
                                              " foi alterada ou excluída em outra estação de "
                                              "trabalho.");
            }
        } else if (!tx.query("SELECT 1 FROM DISPINEX WHERE CODIGO = ?", {codigo}).next()) {
            // The header is unchanged, but its existence is checked so that child rows are not
            // written under a deleted entry.
            tx.rollback();
            return failed(kSaveError, "A Dispensa/Inexigibilidade " + std::to_string(codigo) +
                                          " foi excluída em outra estação de trabalho.");
        }

        // The rows: those no longer there go (each only as it was read), new ones come in
        // under the entry's number.
        const std::vector<WaiverItem> noItems;
        const std::vector<WaiverCertificate> noCertificates;
        const auto& oldItems = loaded ? loaded->items : noItems;
        const auto& oldCertificates = loaded ? loaded->certificates : noCertificates;
        // For a new entry both old lists are empty, so nothing is deleted and every row is
        // inserted.
        for (const auto& row : missingFrom(oldItems, edited.items))
            if (tx.execute("DELETE FROM PARTDISP WHERE CODIGO = ? AND " + sameAs(kItemColumns) +
                               " ROWS 1",
                           joined(codigo, itemValues(row))) != 1) {
                tx.rollback();
                return failed(kSaveError, "Um item da Dispensa/Inexigibilidade foi alterado ou "
                                          "excluído em outra estação de trabalho.");
            }
        for (const auto& row : missingFrom(oldCertificates, edited.certificates))
            if (tx.execute("DELETE FROM CERTDISP WHERE CODIGO = ? AND " +
                               sameAs(kCertificateColumns) + " ROWS 1",
                           joined(codigo, certificateValues(row))) != 1) {
                tx.rollback();
                return failed(kSaveError, "Uma certidão da Dispensa/Inexigibilidade foi "
                                          "alterada ou excluída em outra estação de trabalho.");
            }
        // Inserts follow the deletes, so a row edited in place never has its old and new copies
        // stored at once.
        for (const auto& item : missingFrom(edited.items, oldItems))
            tx.execute("INSERT INTO PARTDISP (CODIGO, ITEM, CODIF, CADPRO, QUANT, VALOR_TOTAL) "
                       "VALUES (?, ?, ?, ?, ?, ?)",
                       joined(codigo, itemValues(item)));
        for (const auto& certificate : missingFrom(edited.certificates, oldCertificates))
            tx.execute("INSERT INTO CERTDISP (CODIGO, CODIF, NCERT, TIPO, DT_CERT, DT_VALI, "
                       "ESPECIF) VALUES (?, ?, ?, ?, ?, ?, ?)",
                       joined(codigo, certificateValues(certificate)));
        // Commit happens only after every header and child step, so a failure at any point leaves
        // the stored entry as it was.
        tx.commit();
    } catch (const db::DbError& e) {
        // The transaction may already be ended, so rollback is called only when it is still
        // active.
        if (tx.isActive())
            tx.rollback();
        return failed(kSaveError, failureText(e));
    }
    WaiverOutcome out;
    out.ok = true;
    // The number is returned so a new entry's caller learns the CODIGO it was given.
    out.codigo = codigo;
    return out;
}

WaiverOutcome WaiverRegister::remove(std::int64_t codigo) {
    auto tx = connection_.begin();
    try {
        // Children are deleted before the entry; all three deletes share one transaction.
        tx.execute("DELETE FROM PARTDISP WHERE CODIGO = ?", {codigo});
        tx.execute("DELETE FROM CERTDISP WHERE CODIGO = ?", {codigo});
        // A header count other than 1 means the entry was already gone, and the rollback restores
        // the children deleted just before.
        if (tx.execute("DELETE FROM DISPINEX WHERE CODIGO = ?", {codigo}) != 1) {
            tx.rollback();
            return failed(kDeleteError,
                          "O registro já tinha sido excluído em outra estação de trabalho.");
        }
        tx.commit();
    } catch (const db::DbError& e) {
        // At once: the items and certificates already deleted come back now, instead of
        // waiting in the open transaction for the next save to commit their loss.
        if (tx.isActive())
            tx.rollback();
        return failed(kDeleteError,
                      "Nada foi excluído (os itens e as certidões continuam gravados): " +
                          failureText(e));
    }
    WaiverOutcome out;
    out.ok = true;
    out.codigo = codigo;
    // ok, codigo and the message are set only after the commit succeeded.
    out.message = {"OK", "Registro Excuído com Sucesso!", MessageIcon::Information};
    return out;
}

} // namespace tcerj::procurement
