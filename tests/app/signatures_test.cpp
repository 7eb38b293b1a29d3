// The report signatures of each entity, kept in ASSINATURA_RELATORIO.XML of the year data
// folder: a record read back as saved, entity codes of any zero-fill addressing one record,
// and saves of different entities from two workstations at once all kept.
#include "app/signatures.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <thread>

namespace tcerj::test {
namespace {

TEST(Signatures, ARecordReadsBackAsSavedUnderEveryZeroFillOfItsCode) {
    TempFolder folder("tcerj-signatures-");
    EXPECT_FALSE(readSignature(folder.path(), "3").has_value());
    SignatureRecord record;
    record.entity = "0003";
    record.blocks[Left] = {true, "ANA D'ÁVILA", "CONTADORA", "111.444.777-35", 2};
    record.blocks[Centre] = {false, "", "", "", 0};
    record.blocks[Right] = {true, "JOÃO", "PREFEITO", "", 11};
    saveSignature(folder.path(), record);

    for (const char* code : {"3", "03", "0003"}) {
        const auto read = readSignature(folder.path(), code);
        ASSERT_TRUE(read.has_value()) << code;
        EXPECT_EQ(read->entity, "3");
        EXPECT_TRUE(read->blocks[Left].show);
        EXPECT_EQ(read->blocks[Left].nome, "ANA D'ÁVILA");
        EXPECT_EQ(read->blocks[Left].tipo, 2);
        EXPECT_FALSE(read->blocks[Centre].show);
        EXPECT_EQ(read->blocks[Right].cargo, "PREFEITO");
    }
    // "0", "00" and "0000" are the consolidated record.
    record.entity = "00";
    saveSignature(folder.path(), record);
    EXPECT_TRUE(readSignature(folder.path(), "0000").has_value());
    // A second save of an entity changes its record, not the number of records.
    record.blocks[Left].nome = "OUTRA";
    saveSignature(folder.path(), record);
    EXPECT_EQ(readSignature(folder.path(), "0")->blocks[Left].nome, "OUTRA");
    EXPECT_EQ(loadOrCreateSignatures(folder.path()).rowCount(), 2u);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "ASSINATURA_RELATORIO.XML.tmp"));
}

TEST(Signatures, TwoWorkstationsSavingDifferentEntitiesKeepBoth) {
    TempFolder folder("tcerj-signatures-");
    constexpr int kEach = 15;
    const auto saveRange = [&](int first) {
        for (int i = 0; i < kEach; ++i) {
            SignatureRecord record;
            record.entity = std::to_string(first + i);
            record.blocks[Left].nome = "ENTIDADE " + record.entity;
            saveSignature(folder.path(), record);
        }
    };
    std::thread one(saveRange, 1);
    std::thread two(saveRange, 101);
    one.join();
    two.join();
    EXPECT_EQ(loadOrCreateSignatures(folder.path()).rowCount(), 2u * kEach);
    for (int code : {1, kEach, 101, 100 + kEach}) {
        const auto read = readSignature(folder.path(), std::to_string(code));
        ASSERT_TRUE(read.has_value()) << code;
        EXPECT_EQ(read->blocks[Left].nome, "ENTIDADE " + std::to_string(code));
    }
}

} // namespace
} // namespace tcerj::test
