// Fixture of the tests that run on both back ends: the items dictionary of
// the data file tests, on native files or on the executable's private
// database server (a fresh schema per test).
#pragma once

#include <string>

#include "tests/backends/server_fixture.h"
#include "tests/data/data_files_fixture.h"

namespace rt {

class BackendTest : public DataFilesTest, public ::testing::WithParamInterface<std::string> {
 public:
  void SetUp() override {
    DataFilesTest::SetUp();
    if (!OnServer()) return;
    if (!ServerMissing().empty()) GTEST_SKIP() << ServerMissing();
    UseServer();
  }

  void TearDown() override {
    LeaveServer();
    DataFilesTest::TearDown();
  }

  static bool OnServer() { return GetParam() == "postgres"; }
  static pg::Settings Settings() { return ServerSettings(); }
};

}  // namespace rt
