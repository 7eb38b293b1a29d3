// Small lookup tables: resource links, cost events, asset movement kinds, stores groups,
// source groups.
#include "demo/generator/areas.h"
#include "demo/generator/table_writer.h"

namespace tcerj::demo {

// Fixed code tables with no random draws. Codes are zero-padded strings. The names pass the column
// length to ctx.text, and the last two tables get only a header and no rows.
void generateLookups(Context& ctx) {
    {
        TableWriter t(ctx.sink, "VINGRUPO", {"VINGRUPO", "VINGRUPONOME"});
        t.row({std::string("001"), ctx.text("RECURSOS PRÓPRIOS", 60)});
        t.row({std::string("002"), ctx.text("CONVÊNIOS", 60)});
    }
    {
        TableWriter t(ctx.sink, "VINCODIGO", {"VINGRUPO", "VINCODIGO", "VINCODIGONOME"});
        // VINCODIGO rows reference the VINGRUPO codes 001 and 002 defined above; code 001 repeats
        // under each group, so a code is unique only together with its group.
        t.row({std::string("001"), std::string("001"), ctx.text("TESOURO MUNICIPAL", 100)});
        t.row({std::string("001"), std::string("002"), ctx.text("FUNDEB 60%", 100)});
        t.row({std::string("002"), std::string("001"), ctx.text("CONVÊNIO SAÚDE DA FAMÍLIA", 100)});
        t.row({std::string("002"), std::string("002"), ctx.text("CONVÊNIO PAVIMENTAÇÃO", 100)});
    }
    {
        TableWriter t(ctx.sink, "EVENTOGRUPO", {"EVGRUPO", "EVGRUPONOME"});
        t.row({std::string("001"), ctx.text("FOLHA DE PAGAMENTO", 60)});
        t.row({std::string("002"), ctx.text("MANUTENÇÃO", 60)});
    }
    {
        TableWriter t(ctx.sink, "EVCODIGO", {"EVGRUPO", "EVCODIGO", "EVNOME", "CATEC"});
        // CATEC pairs each event with an expense classification code.
        t.row({std::string("001"), std::string("001"), ctx.text("VENCIMENTOS", 100),
               std::string("3.1.90.11.00")});
        t.row({std::string("002"), std::string("001"), ctx.text("MATERIAL DE EXPEDIENTE", 100),
               std::string("3.3.90.30.00")});
    }
    {
        TableWriter t(ctx.sink, "FONGRUPO", {"FONGRUPO", "FONGRUPODESC"});
        // Source group codes are 01, 02 and 05, with nothing in between.
        t.row({std::string("01"), ctx.text("RECURSOS ORDINÁRIOS", 100)});
        t.row({std::string("02"), ctx.text("RECURSOS DO FUNDEB", 100)});
        t.row({std::string("05"), ctx.text("RECURSOS DA SAÚDE", 100)});
    }
    {
        TableWriter t(ctx.sink, "PT_TIPOMOV", {"CODIGO_TMV", "DESCRICAO_TMV"});
        // Single-letter movement kinds; P is used for depreciation.
        t.row({std::string("A"), std::string("AQUISIÇÃO")});
        t.row({std::string("B"), std::string("BAIXA")});
        t.row({std::string("R"), std::string("REAVALIAÇÃO")});
        t.row({std::string("P"), std::string("DEPRECIAÇÃO")});
    }
    { TableWriter t(ctx.sink, "TCEPI_GESTOR", {"UNIDADE"}); }
    { TableWriter t(ctx.sink, "TCEPI_AGENTEPOLITICO", {"UNIDADE", "CPF"}); }
}

} // namespace tcerj::demo
