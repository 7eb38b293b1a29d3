// The demo's sample of the court's resource sources: invented codes, written by this
// system's own writer. Set TCERJ_REGRAVAR_AMOSTRAS=1 to write it again after a change.
#include "common/file_io.h"
#include "params/datapacket_io.h"
#include "params/datapacket_xml.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace tcerj {
namespace {

// Sixteen resource sources for the year 2018, with CODIGO 00001 to 00016 in order; the
// descriptions carry accented letters and dashes.
DataPacket resourceSources() {
    DataPacket p({stringField("CODIGO", 5), stringField("DESCRICAO", 255), stringField("ANO", 4)});
    const char* rows[][2] = {
        {"00001", "Recursos Ordinários"},
        {"00002", "Receitas de Impostos e Transferências – Educação (MDE)"},
        {"00003", "Receitas de Impostos e Transferências – Saúde (ASPS)"},
        {"00004", "Contribuição ao Regime Próprio de Previdência Social"},
        {"00005", "Transferências do FUNDEB – Remuneração do Magistério (60%)"},
        {"00006", "Transferências do FUNDEB – Outras Despesas (40%)"},
        {"00007", "Transferências do SUS – Atenção Básica"},
        {"00008", "Transferências do SUS – Média e Alta Complexidade"},
        {"00009", "Transferências do FNDE – Salário-Educação"},
        {"00010", "Transferências do FNAS – Assistência Social"},
        {"00011", "Contribuição de Intervenção no Domínio Econômico (CIDE)"},
        {"00012", "Compensação Financeira pela Exploração de Petróleo e Gás"},
        {"00013", "Operações de Crédito Internas"},
        {"00014", "Alienação de Bens Móveis e Imóveis"},
        {"00015", "Convênios com o Estado – Obras de Saneamento"},
        {"00016", "Contribuição para o Custeio da Iluminação Pública (COSIP)"},
    };
    for (const auto& row : rows) {
        const auto r = p.appendRow();
        p.setValue(r, "CODIGO", row[0]);
        p.setValue(r, "DESCRICAO", row[1]);
        p.setValue(r, "ANO", "2018");
    }
    return p;
}

TEST(SampleTable, ResourceSourcesFileIsWhatTheWriterWrites) {
    // The sample lives under demo/amostras, two levels above TCERJ_TEST_DATA_DIR.
    const auto path = std::filesystem::path(TCERJ_TEST_DATA_DIR) / ".." / ".." / "demo" /
                      "amostras" / "FONTE_RECURSO_RJ_2013.XML";
    const auto expected = writeXmlPacket(resourceSources());
    // Any value of the variable, even 0, rewrites the file before the comparison, because only its
    // presence is checked.
    if (std::getenv("TCERJ_REGRAVAR_AMOSTRAS"))
        saveDataPacketFile(resourceSources(), path);
    EXPECT_EQ(readFileBytes(path), expected);
    // Windows-1252 with no declaration, like the suite's own files.
    EXPECT_EQ(expected.find("encoding"), std::string::npos);
    // The accented description is stored as raw single bytes, confirming the Windows-1252 form.
    EXPECT_NE(expected.find("Ordin\xE1rios"), std::string::npos);
    // CODIGO 00007 is the seventh row, index 6, so the saved file must also load and answer a
    // two-field key search.
    EXPECT_EQ(loadDataPacketFile(path).locate("ANO;CODIGO", {"2018", "00007"}), 6u);
}

} // namespace
} // namespace tcerj
