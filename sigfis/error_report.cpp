/*
 * Builds the error report from the shared problem-list layout, grouped on ID, and flattens the log
 * rows into the table it prints.
 */
#include "sigfis/error_report.h"

#include "report/problem_list_report.h"

#include <map>

namespace tcerj::sigfis {

using namespace report;

Report errorReport(const MunicipalityHeader& header, const std::string& exercicio) {
    return problemListReport(header, exercicio,
                             {"RELATORIO DE ERROS EXPORTAÇÃO SIGFIS", "ID", {{"ID:", "ID"}}});
}

// Example: rows in the order (A,1), (B,2), (A,1), (A,3) print as A/1, A/1, A/3, B/2. The maps only
// index the rows; the order of groups comes from the tipos vector and the per-TIPO id vectors. The
// pointers are used only inside this call, and addRow receives text built from each row.
Table errorReportTable(const std::vector<sigfis::ErrorRow>& rows) {
    // First appearance of each TIPO, and of each ID within its TIPO.
    std::vector<std::string> tipos;
    std::map<std::string, std::vector<std::string>> idsOf;
    std::map<std::pair<std::string, std::string>, std::vector<const sigfis::ErrorRow*>> rowsOf;
    for (const auto& row : rows) {
        // operator[] creates an empty id list on first sight of a TIPO, and that empty list is how
        // a new TIPO is recognised.
        auto& ids = idsOf[row.tipo];
        if (ids.empty())
            tipos.push_back(row.tipo);
        auto& bucket = rowsOf[{row.tipo, row.id}];
        if (bucket.empty())
            ids.push_back(row.id);
        bucket.push_back(&row);
    }

    Table table({"TIPO", "ID", "SEQ", "STATUS", "ERRO", "SOLUCAO"});
    for (const auto& tipo : tipos)
        for (const auto& id : idsOf[tipo])
            for (const auto* row : rowsOf[{tipo, id}])
                table.addRow({row->tipo, row->id, std::to_string(row->seq), row->status, row->erro,
                              row->solucao});
    return table;
}

} // namespace tcerj::sigfis
