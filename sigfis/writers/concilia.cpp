// Concilia.txt: the bank reconciliation entries stored for the month (CONCILIACAO_RJ).
#include "common/date_routines.h"
#include "common/text_filters.h"
#include "sigfis/writers/accounting_support.h"
#include "sigfis/writers/writers.h"

#include <cstdio>

namespace tcerj::sigfis {
namespace {

// The eleven widths add up to exactly 212. DATA is plain 8-character text that conciliaRow fills
// in.
const FileLayout& conciliaLayout() {
    static const FileLayout layout("Concilia.txt", 212,
                                   {
                                       digits("ANO", 4),
                                       digits("UNIDADE", 4),
                                       text("CONTA_CONTABIL", 34),
                                       digits("MES", 6),
                                       constant("0", 1),
                                       digits("TIPO", 1),
                                       clean("DESCRICAO", 100),
                                       text("DATA", 8),
                                       amount("VALOR", 16),
                                       digits("SEQUENCIAL", 8),
                                       text("CONTA_CORRENTE", 30),
                                   });
    return layout;
}

// The order of the entries as they were numbered, so the file is the same every time.
SqlQuery conciliaQuery(WriterContext& frame) {
    // Rows with a NULL company are left out, since the company must equal the bound value. The
    // columns after DATAREF and SEQUENCIAL only break ties.
    return {R"sql(
        SELECT CS.DATAREF,
          CS.SEQUENCIAL,
          CS.EMPRESA,
          CS.DATALANC,
          CS.DATACONC,
          CS.CONTA,
          CS.CHEQN,
          CS.UNIDADE,
          CS.CONTA_CONTABIL,
          CS.TIPO,
          CS.CONTA_CORRENTE,
          CS.DESCRICAO,
          CS.VALOR
        FROM
          CONCILIACAO_RJ CS
        WHERE
          CS.EMPRESA = ?
          AND CS.DATAREF >= ? AND CS.DATAREF <= ?
        ORDER BY CS.DATAREF, CS.SEQUENCIAL, CS.CONTA, CS.TIPO, CS.DATALANC, CS.VALOR,
        CS.DESCRICAO
    )sql",
            {frame.entity(), frame.periodStart(), frame.periodEnd()}};
}

std::string twoDigits(int n) {
    // The %02d format pads months and days to two digits, for example 3 to 03, and snprintf writes
    // at most the 8 bytes of buf.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

bool conciliaRow(WriterContext& frame, db::ResultSet& row, Record& record) {
    // A NULL DATAREF falls back to a default-built Date.
    const Date reference = row.date("DATAREF").value_or(Date{});
    const std::string refYear = std::to_string(reference.year);
    const std::string refMonth = twoDigits(reference.month);
    const std::string kind = row.textTrimmed("TIPO").value_or("");
    // Entries of kind 3 are dated the last day of the month being generated; the others
    // carry their own date.
    std::string date;
    // The day digits come from lastDayOfMonth for the period month and fiscal year, followed by
    // the reference's month and then its year. std::stoi throws std::invalid_argument if the
    // fiscal year text is not numeric. For other kinds without a DATALANC, DATA stays empty.
    if (kind == "3")
        date = twoDigits(lastDayOfMonth(frame.periodMonth(), std::stoi(frame.fiscalYear()))) +
               refMonth + refYear;
    else if (const auto posted = row.date("DATALANC"))
        date = dateDigits(*posted);
    // For a four-digit fiscal year, substr(2, 2) takes the last two digits, so sequence 123
    // becomes those two digits followed by 123. A year text shorter than two characters makes
    // substr throw std::out_of_range.
    const std::string sequence =
        frame.fiscalYear().substr(2, 2) + row.text("SEQUENCIAL").value_or("");
    // CONTA_CONTABIL keeps only its digits. UNIDADE, DESCRICAO, VALOR and CONTA_CORRENTE are not
    // set here and share their names with query columns.
    record.set("ANO", refYear)
        .set("CONTA_CONTABIL", digitsOnly(row.text("CONTA_CONTABIL").value_or("")))
        .set("MES", refYear + refMonth)
        .set("TIPO", kind)
        .set("DATA", date)
        .set("SEQUENCIAL", sequence);
    return true;
}

const SigfisFile& conciliaFile() {
    // The fifth slot carries a warning that tells the user to generate the reconciliation
    // sequences from the side menu's Contas module. The other files here pass no message.
    static const SigfisFile file{
        &conciliaLayout(),
        conciliaQuery,
        {},
        conciliaRow,
        UserMessage{"Aviso",
                    "É necessário gerar as sequências de Conciliação.\rMenu "
                    "Lateral Módulo Contas >> Conciliação e Regularização",
                    MessageIcon::Warning}};
    return file;
}

void writeConcilia(WriterContext& frame) {
    writeSigfisFile(frame, conciliaFile());
}

} // namespace

const CatalogEntry& conciliaEntry() {
    // Listed under menu path 13 as selectable, with no sixth value.
    static const CatalogEntry entry{"Concilia.txt", "13. Informes/Conciliação Bancária",
                                    Listing::Selectable, &conciliaLayout(), writeConcilia};
    return entry;
}

} // namespace tcerj::sigfis
