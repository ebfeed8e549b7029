// The executable's private database server as the data back end of a test:
// switching to it over an empty schema, and back to native files.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/file_backend.h"
#include "data/postgres/postgres_backend.h"
#include "foundation/env_slots.h"
#include "tests/support/pg_server.h"

namespace rt {

inline pg::Settings ServerSettings() {
  const testsupport::PgServer& server = testsupport::PrivatePgServer();
  return pg::Settings{server.socket_dir, server.database, "postgres", ""};
}

// Makes the private server the back end, over an empty schema; a fixture's
// SetUp skips the test first when the server is not installed
// (ServerMissing). Files open on native files are closed.
inline void UseServer() {
  ASSERT_EQ(testsupport::PrivatePgServer().error, "");
  ASSERT_EQ(usePostgres(ServerSettings()), 0)
      << View(EnvGet(slot::kMessagesGroup, slot::kErrorText));
  ASSERT_EQ(pg::run("DROP SCHEMA public CASCADE; CREATE SCHEMA public", "reset"), 0);
}

inline const std::string& ServerMissing() {
  return testsupport::PrivatePgServer().skip_reason;
}

// Native files again, and no connection left.
inline void LeaveServer() {
  setFileBackend(nativeFileBackend());
  pg::disconnect();
}

// A test's name suffix: the back end it runs on.
inline std::string BackendName(const ::testing::TestParamInfo<std::string>& info) {
  return info.param;
}

}  // namespace rt
