// End-to-end: the sample's articles window over a pseudo-terminal pair as
// COM1. The scanner sends «ABC123\r» while the window is open; a pause lets
// the poll fire, and the code is in the field. F1 on the price offers the
// help page, the articles and the calculator, whose total goes into it.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "gtest/gtest.h"
#include "tests/support/run_program.h"

namespace {

using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

// The sample with CHKSCAN set, so that the articles window opens COM1.
std::string ScannerSample(const TempFolder& root) {
  const std::string app = root / "sample";
  std::filesystem::copy(SOURCE_DIR "/sample", app, std::filesystem::copy_options::recursive);
  WriteFile(app + "/CVCLCUSR.DAT", ReadFile(app + "/CVCLCUSR.DAT") + "\r\nCHKSCAN=1\r\n");
  return app;
}

// corvane on the articles window, its script fed through a pipe in two
// parts: the second is sent when the first one's dump has come, with
// `between` run in the meantime. Standard output of the whole run.
template <typename Between>
std::string RunInTwoParts(const std::string& app, const std::string& com1, const std::string& first,
                          const std::string& second, Between between) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return "";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(app.c_str()) != 0) _exit(250);
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[1]);
    close(out[0]);
    setenv("CORVANE_UI", "headless", 1);
    unsetenv("CORVANE_INPUT");
    setenv("CORVANE_COM1", com1.c_str(), 1);
    execl(CORVANE_BIN, CORVANE_BIN, "/DPATH:.", "/RUN:MantMain ARTICLES,1,25,7,2", nullptr);
    _exit(251);
  }
  close(in[0]);
  close(out[1]);
  std::string got;
  const auto send = [&](const std::string& text) {
    return write(in[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
  };
  char buffer[4096];
  if (send(first)) {
    while (got.find("end\n") == std::string::npos) {
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<size_t>(n));
    }
    between();
    send(second);
  }
  close(in[1]);
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    got.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return got;
}

// The second dump's line that starts with `prefix`.
std::string SecondDumpLine(const std::string& out, const std::string& prefix) {
  const size_t second = out.find("window ", out.find("end\n"));
  if (second == std::string::npos) return "";
  const size_t at = out.find(prefix, second);
  return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
}

TEST(Scanner, ASerialScanFillsTheArticleCode) {
  TempFolder root;
  const std::string app = ScannerSample(root);
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string out = RunInTwoParts(app, ptsname(master), "dump\n", "pause 400\ndump\n", [&] {
    EXPECT_EQ(write(master, "ABC123\r", 7), 7);
    usleep(50000);
  });
  close(master);
  EXPECT_EQ(SecondDumpLine(out, "field 2000"), "field 2000 \"ABC123\" enabled") << out;
  EXPECT_EQ(SecondDumpLine(out, "focus"), "focus 2001") << out;
}

// Without a device behind COM1 the window says so and works on.
TEST(Scanner, AMissingPortIsReportedAndTheWindowOpens) {
  TempFolder root;
  const std::string app = ScannerSample(root);
  const testsupport::RunResult r = testsupport::RunScript(
      CORVANE_BIN, app, {"/DPATH:.", "/RUN:MantMain ARTICLES,1,25,7,2"},
      "char 29\ntype XY-42\nkey Enter\ndump\n", {{"CORVANE_COM1", "/nonexistent/tty"}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.err.find("COM1:9600,8,N,1"), std::string::npos) << r.err;
  // A keyboard-wedge scan still works.
  EXPECT_NE(r.out.find("field 2000 \"XY-42\" enabled\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("focus 2001\n"), std::string::npos) << r.out;
}

TEST(Scanner, ThePricePopUpOffersTheCalculator) {
  TempFolder root;
  const std::string app = root / "sample";
  std::filesystem::copy(SOURCE_DIR "/sample", app, std::filesystem::copy_options::recursive);
  const testsupport::RunResult r = testsupport::RunScript(
      CORVANE_BIN, app, {"/DPATH:.", "/RUN:MantMain ARTICLES,1,25,7,2"},
      "focus 2003\nkey F1\nchoose \"Calculator\"\ntype 12.5\nkey Tab\nkey Tab\ndump\n"
      "key F1\nchoose \"Help\"\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("field 2003 \"      12.5\" enabled\n"), std::string::npos) << r.out;
  // The price changed and was not saved: the end of the script asks first.
  EXPECT_EQ(r.err,
            "Price: The unit price. F1 offers the calculator to add prices up.\n"
            "Information Request: Posible loss of data. Please Confirm\n");
}

}  // namespace
