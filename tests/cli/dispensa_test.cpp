// `tcerj dispensa` on a demo installation: the register's list and one entry whole, the
// purchasing waivers with their search, a legal basis written and the invalid ones refused.
#include "cli_run_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace tcerj::test {
namespace {

namespace fs = std::filesystem;

// This test builds its own test-scale demo installation under a random temp name and removes it at
// the end.
TEST(DispensaCommand, ListsShowsAndWritesTheLegalBasis) {
    const fs::path folder =
        fs::temp_directory_path() / ("tcerj_dispensa_" + std::to_string(std::random_device{}()));
    const CliRun created = runTcerj({"demo", "criar", folder.string(), "--escala", "teste"});
    ASSERT_EQ(created.exitCode, 0) << created.out << created.err;
    // Appends --pasta-programa to every command; args is taken by value.
    const auto run = [&](std::vector<std::string> args) {
        args.push_back("--pasta-programa");
        args.push_back(folder.string());
        return runTcerj(args);
    };

    const CliRun listed = run({"dispensa", "listar", "--entidade", "1", "--mes", "03"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_TRUE(contains(listed.out, "0001/18")) << listed.out;
    EXPECT_TRUE(contains(listed.out, " registro(s).")) << listed.out;
    // Entity 99 has no waivers, so the CSV holds only its header row and the exit code stays 0.
    const CliRun none = run({"dispensa", "listar", "--entidade", "99", "--csv"});
    ASSERT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(none.out, "CÓDIGO,Nº DISP./INEXIG.,MODALIDADE,DATA DISPENSA,OBJETO,VALOR,"
                        "ENTIDADE,FORNECEDORES\r\n");
    const CliRun shown = run({"dispensa", "mostrar", "--codigo", "1"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_TRUE(contains(shown.out, "Itens/Participantes")) << shown.out;
    EXPECT_TRUE(contains(shown.out, "Certidões")) << shown.out;
    // An unknown code for mostrar and month 13 for listar are both refused with exit 2.
    EXPECT_EQ(run({"dispensa", "mostrar", "--codigo", "9999"}).exitCode, 2);
    EXPECT_EQ(run({"dispensa", "listar", "--mes", "13"}).exitCode, 2);

    // the demo leaves some procurements without a basis: a finding until each has one
    const CliRun pending = run({"dispensa", "compras", "listar", "--sem-inciso", "--csv"});
    // Exit 1 here means findings: some procurements still have no legal basis.
    ASSERT_EQ(pending.exitCode, 1) << pending.out << pending.err;
    // The first data row starts after the header's CR LF. With ARTIGO/INCISO empty, the row begins
    // with a comma, so the search from index 1 finds the comma that ends NUM. LICIT. For example,
    // ",0001/18,42,..." gives numlicStart 9 and numlic "42".
    const std::string firstRow = pending.out.substr(pending.out.find("\r\n") + 2);
    // ARTIGO/INCISO is empty, then NUM. LICIT. and CÓD.LICIT.
    const auto numlicStart = firstRow.find(',', 1) + 1;
    const std::string numlic =
        firstRow.substr(numlicStart, firstRow.find(',', numlicStart) - numlicStart);
    // Writes inciso 02 for that procurement. The listing then shows the basis text quoted, since
    // it holds commas, followed by the row's same NUM. LICIT. and CÓD.LICIT. values.
    const CliRun written =
        run({"dispensa", "compras", "inciso", "--numlic", numlic, "--inciso", "02"});
    ASSERT_EQ(written.exitCode, 0) << written.out << written.err;
    EXPECT_TRUE(contains(written.out, "INCISO II")) << written.out;
    const CliRun after = run({"dispensa", "compras", "listar", "--csv"});
    EXPECT_TRUE(contains(after.out, "\"02 - DISPENSAVEL, ART. 24, INCISO II, LEI 8.666/93\"," +
                                        firstRow.substr(1, numlicStart - 1) + numlic + ","))
        << after.out;
    // Inciso 25, an unknown procurement number and modalidade X are each refused with exit 2.
    EXPECT_EQ(run({"dispensa", "compras", "inciso", "--numlic", numlic, "--inciso", "25"}).exitCode,
              2);
    EXPECT_EQ(run({"dispensa", "compras", "inciso", "--numlic", "99999", "--inciso", "2"}).exitCode,
              2);
    EXPECT_EQ(run({"dispensa", "compras", "listar", "--modalidade", "X"}).exitCode, 2);

    std::error_code ec;
    fs::remove_all(folder, ec);
}

} // namespace
} // namespace tcerj::test
