#include "sigfis/error_report.h"

#include <map>

namespace tcerj::sigfis {

using namespace report;

Report errorReport(const MunicipalityHeader& header, const std::string& exercicio) {
    Report r;
    r.title = "RELATORIO DE ERROS EXPORTAÇÃO SIGFIS";
    r.page.paper = Paper::A4;
    r.page.orientation = Orientation::Portrait;
    addMunicipalityValues(r, header);
    r.values["EXERCICIO"] = exercicio;
    r.pageHeader = municipalityPageHeader({r.title}, true);

    const Font label{9, true};
    const Font body{9};

    Group byTipo;
    byTipo.field = "TIPO";
    byTipo.header = {spacer(1.5), Band{{text(0, 12, "Tipo:", Font{10, true}),
                                        text(12, 0, "{TIPO}", Font{10, true})}}};
    Group byId;
    byId.field = "ID";
    byId.header = {Band{{text(5, 8, "ID:", label), text(13, 0, "{ID}", label)}}};
    r.groups = {byTipo, byId};

    r.detail = {Band{{text(10, 17, "Erro:", label), text(27, 0, "{ERRO}", body)}},
                Band{{text(10, 17, "Solução:", label), text(27, 0, "{SOLUCAO}", body)}},
                spacer(1.5)};
    return r;
}

Table errorReportTable(const std::vector<sigfis::ErrorRow>& rows) {
    // First appearance of each TIPO, and of each ID within its TIPO.
    std::vector<std::string> tipos;
    std::map<std::string, std::vector<std::string>> idsOf;
    std::map<std::pair<std::string, std::string>, std::vector<const sigfis::ErrorRow*>> rowsOf;
    for (const auto& row : rows) {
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
