// Fixture of the tests that run on both back ends: the items dictionary of
// the data file tests, on native files or on the executable's private
// database server (a fresh schema per test).
#pragma once

#include <string>

#include "data/file_backend.h"
#include "data/postgres/postgres_backend.h"
#include "tests/data/data_files_fixture.h"
#include "tests/support/pg_server.h"

namespace rt {

class BackendTest : public DataFilesTest, public ::testing::WithParamInterface<std::string> {
 public:
  void SetUp() override {
    DataFilesTest::SetUp();
    if (!OnServer()) return;
    const testsupport::PgServer& server = testsupport::PrivatePgServer();
    if (!server.skip_reason.empty()) GTEST_SKIP() << server.skip_reason;
    ASSERT_EQ(server.error, "");
    ASSERT_EQ(usePostgres(Settings()), 0) << ErrorTextNow();
    ASSERT_EQ(pg::run("DROP SCHEMA public CASCADE; CREATE SCHEMA public", "reset"), 0);
  }

  void TearDown() override {
    setFileBackend(nativeFileBackend());
    pg::disconnect();
    DataFilesTest::TearDown();
  }

  static bool OnServer() { return GetParam() == "postgres"; }

  static pg::Settings Settings() {
    const testsupport::PgServer& server = testsupport::PrivatePgServer();
    return pg::Settings{server.socket_dir, server.database, "postgres", ""};
  }
};

inline std::string BackendName(const ::testing::TestParamInfo<std::string>& info) {
  return info.param;
}

}  // namespace rt
