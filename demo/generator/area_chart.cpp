// CONPLA_TCE: the local chart with its relation to the court's chart.
#include "demo/generator/areas.h"
#include "demo/generator/chart_data.h"
#include "demo/generator/table_writer.h"

namespace tcerj::demo {

void generateChart(Context& ctx) {
    TableWriter t(ctx.sink, "CONPLA_TCE", {"BALCO", "TITCO", "CODIGO_TCE", "TIPO", "D_C"});
    for (const auto& a : chartAccounts()) {
        Value court = a.courtCode.empty() ? Value{Null{}} : Value{a.courtCode};
        // one unrelated account keeps '' instead of NULL
        if (a.courtCode.empty() && a.balco == account::kTemporary)
            court = std::string();
        t.row({a.balco, ctx.text(a.title, 120), court, std::string(a.analytic ? "A" : "S"),
               std::string(1, a.nature)});
    }
}

} // namespace tcerj::demo
