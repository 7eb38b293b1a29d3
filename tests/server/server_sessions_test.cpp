// Two workstations on one database through the server, with the connections the program
// opens: each sees what the other committed (read committed, even inside a transaction begun
// before the commit) and a writer waits for a row another one holds, then goes on with its
// change once the holder commits. The registers that several workstations keep rely on both.
#include "db/result_set.h"
#include "db/transaction.h"
#include "tests/support/firebird_server.h"
#include "tests/support/server_installation.h"
#include "tests/support/temp_folder.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

namespace tcerj::test {
namespace {

using namespace std::chrono_literals;

[[maybe_unused]] ::testing::Environment* const serverEnvironment =
    ::testing::AddGlobalTestEnvironment(new FirebirdServerEnvironment);

constexpr const char* kReadName = "SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 1";
constexpr const char* kWriteName = "UPDATE TABEMPRESA SET NOME = ? WHERE EMPRESA = 1";

std::string nameIn(db::Transaction& transaction) {
    auto rows = transaction.query(kReadName);
    EXPECT_TRUE(rows.next());
    return rows.textTrimmed(0).value_or("");
}

class TwoWorkstations : public ::testing::Test {
protected:
    void SetUp() override {
        TCERJ_SKIP_WITHOUT_FIREBIRD_SERVER();
        inst_.emplace(ServerInstallation::make(folder_.path()));
        stations_ = inst_->openSessions(2);
        ASSERT_EQ(stations_.size(), 2u);
        // Both really go through the server.
        const std::string prefix = FirebirdTestServer::instance().connectionPrefix();
        for (auto& s : stations_)
            ASSERT_TRUE(s.connection().database().starts_with(prefix)) << s.connection().database();
    }
    db::Connection& station(int i) { return stations_[static_cast<std::size_t>(i)].connection(); }

    TempFolder folder_{"tcerj-servidor-estacoes-"};
    std::optional<ServerInstallation> inst_;
    std::vector<Session> stations_;
};

TEST_F(TwoWorkstations, EachSeesWhatTheOtherCommittedAndNothingElse) {
    db::Transaction reader = station(1).begin();
    const std::string before = nameIn(reader);

    db::Transaction writer = station(0).begin();
    writer.execute(kWriteName, {"ESCRITA DA ESTACAO 1"});
    EXPECT_EQ(nameIn(reader), before) << "an uncommitted change was seen";
    writer.commit();
    // The same transaction of the reader, begun before the commit, now sees it.
    EXPECT_EQ(nameIn(reader), "ESCRITA DA ESTACAO 1");
    reader.commit();

    // And the other way round, between single statements.
    station(1).execute(kWriteName, {"ESCRITA DA ESTACAO 2"});
    auto rows = station(0).query(kReadName);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.textTrimmed(0).value_or(""), "ESCRITA DA ESTACAO 2");
}

TEST_F(TwoWorkstations, ASecondWriterWaitsForTheRowAndGoesOnAfterTheCommit) {
    db::Transaction holder = station(0).begin();
    holder.execute(kWriteName, {"PRIMEIRA"});

    std::atomic<bool> written = false;
    auto second = std::async(std::launch::async, [&] {
        db::Transaction t = station(1).begin();
        const auto changed = t.execute(kWriteName, {"SEGUNDA"});
        written = true;
        t.commit();
        return changed;
    });
    // Long enough for the second writer to reach the locked row and block there.
    EXPECT_EQ(second.wait_for(700ms), std::future_status::timeout)
        << "the second writer did not wait for the row";
    EXPECT_FALSE(written);

    holder.commit();
    ASSERT_EQ(second.wait_for(20s), std::future_status::ready) << "the second writer never went on";
    EXPECT_EQ(second.get(), 1u); // no lock conflict raised: it waited and wrote
    auto rows = station(0).query(kReadName);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.textTrimmed(0).value_or(""), "SEGUNDA");
}

} // namespace
} // namespace tcerj::test
