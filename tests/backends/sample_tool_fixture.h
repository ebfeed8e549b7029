// Fixture of the tests that run corvane-data on the sample application, on
// its native files or on the tables of the executable's private server.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/backends/backend_fixture.h"
#include "tests/support/run_program.h"

namespace rt {

namespace fs = std::filesystem;

class SampleToolTest : public BackendTest {
 protected:
  testsupport::RunResult Tool(std::vector<std::string> args, bool on_server = false) {
    args.insert(args.end(), {"--app", At("app")});
    if (on_server) {
      const testsupport::PgServer& server = testsupport::PrivatePgServer();
      args.insert(args.end(), {"--host", server.socket_dir, "--database", server.database, "--user",
                               "postgres"});
    }
    return testsupport::RunProgram(CORVANE_DATA_BIN, root_, args);
  }

  // The sample with clients and articles, some of equal names, one deleted.
  void SampleWithData() {
    fs::create_directories(At("app"));
    // The definition files only: a run of the sample leaves its data folder
    // beside them.
    for (const auto& entry : fs::directory_iterator(std::string(SOURCE_DIR) + "/sample")) {
      if (!entry.is_regular_file()) continue;
      fs::copy_file(entry.path(), At("app") + "/" + entry.path().filename().string());
    }
    std::string clients, articles;
    for (int n = 1; n <= 300; n++) {
      clients += std::to_string(n) + "|NAME" + std::to_string(n % 40) + "|Street " +
                 std::to_string(n) + "|City|555|" + std::to_string(n * 3) + "|100\n";
    }
    for (int n = 1; n <= 120; n++) {
      articles += "A" + std::to_string(1000 + n) + "|Article " + std::to_string(n) + "|F" +
                  std::to_string(n % 7) + "|" + std::to_string(n) + "|5\n";
    }
    Write("clients.txt", clients);
    Write("articles.txt", articles);
    for (const char* file : {"CLIENTS", "ARTICLES"}) {
      const std::string lines = std::string(file) == "CLIENTS" ? "clients.txt" : "articles.txt";
      testsupport::RunResult r = Tool({"import", file, At(lines)});
      ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    }
    testsupport::RunResult r = Tool({"delete", "ARTICLES", "--key", "1", "A1050"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  }

  // Every data and index file of the application's data folder.
  std::map<std::string, std::string> DataFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(At("app/DATA"))) {
      files[entry.path().filename().string()] =
          Read("app/DATA/" + entry.path().filename().string());
    }
    return files;
  }
};

}  // namespace rt
