// The same options give the same data, row for row; another seed gives other data.
#include "demo/generator/checksum_sink.h"
#include "demo/generator/generator.h"
#include "trial_db_support.h"

#include <gtest/gtest.h>

namespace tcerj::demo {
namespace {

// Generation goes into a ChecksumSink rather than a database, and the result is that sink's
// checksum over the rows it received.
std::uint64_t generatedChecksum(Scale scale, std::uint64_t seed, bool hostile = false) {
    GeneratorOptions o;
    o.scale = scale;
    o.seed = seed;
    o.hostile = hostile;
    ChecksumSink sink;
    generate(o, sink);
    return sink.checksum();
}

class SameSeed : public testing::TestWithParam<Scale> {};

TEST_P(SameSeed, GeneratesTheSameRows) {
    // Each call builds its own options and sink, so equal checksums show the output depends only
    // on the options. This is checked with and without hostile texts.
    EXPECT_EQ(generatedChecksum(GetParam(), 7), generatedChecksum(GetParam(), 7));
    EXPECT_EQ(generatedChecksum(GetParam(), 7, true), generatedChecksum(GetParam(), 7, true));
}

INSTANTIATE_TEST_SUITE_P(Scales, SameSeed,
                         testing::Values(Scale::Vazia, Scale::Teste, Scale::Demo));

TEST(Generator, AnotherSeedGivesOtherData) {
    // A generator that ignored the seed would give equal checksums here.
    EXPECT_NE(generatedChecksum(Scale::Teste, 1), generatedChecksum(Scale::Teste, 2));
}

TEST(Generator, VaziaHoldsOnlyTheMunicipalityAndEntityOne) {
    GeneratorOptions o;
    o.scale = Scale::Vazia;
    ChecksumSink sink;
    generate(o, sink);
    // Two rows in all: exactly one in each of the two tables checked below.
    EXPECT_EQ(2, sink.rows());
    EXPECT_EQ(1, sink.rowsPerTable().at("CADCLI"));
    EXPECT_EQ(1, sink.rowsPerTable().at("TABEMPRESA"));
}

TEST(Generator, TesteCoversTheCoreTables) {
    GeneratorOptions o;
    o.scale = Scale::Teste;
    ChecksumSink sink;
    generate(o, sink);
    for (const char* t :
         {"CADCLI",           "TABEMPRESA",  "RESPONSAVEIS", "CONPLA_TCE", "TABORGAO",
          "TABUNIDADE",       "TABPROGRAMA", "TABPROJATIV",  "FONCODIGO",  "TABCATEC",
          "DESDIS",           "DESALD",      "CADDECRETO",   "RECDIS",     "RECEIT",
          "DESCON",           "DESPES",      "DESLIQ",       "DESSUB",     "ORDPAG",
          "RATEIO_PAGAMENTO", "ORDCAI",      "ORDCAIBANCO",  "CONDIA_TCE", "REQUI",
          "ICADREQ"})
        EXPECT_GT(sink.rowsPerTable().at(t), 0) << t;
    // The Teste scale has three entities, against the single entity of Vazia.
    EXPECT_EQ(3, sink.rowsPerTable().at("TABEMPRESA"));
}

class SameSeedInTheDatabase : public testing::TestWithParam<Scale> {};

// Two separate databases built from the same options are compared by fingerprint, so this checks
// the loaded rows and not only the rows sent to a sink.
TEST_P(SameSeedInTheDatabase, GivesIdenticalTables) {
    GeneratorOptions o;
    o.scale = GetParam();
    o.seed = 3;
    test::GeneratedDatabase a(o);
    test::GeneratedDatabase b(o);
    EXPECT_EQ(test::databaseFingerprint(a.connection()), test::databaseFingerprint(b.connection()));
}

// Only the two smaller scales are loaded into real databases here.
INSTANTIATE_TEST_SUITE_P(Scales, SameSeedInTheDatabase,
                         testing::Values(Scale::Vazia, Scale::Teste));

TEST(Generator, HostileTextsLoad) {
    GeneratorOptions o;
    o.scale = Scale::Teste;
    o.hostile = true;
    // Only checks that building a database with the hostile texts throws nothing.
    EXPECT_NO_THROW(test::GeneratedDatabase db(o));
}

} // namespace
} // namespace tcerj::demo
