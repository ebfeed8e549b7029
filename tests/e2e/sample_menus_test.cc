// End-to-end: the menus of the sample application, driven by headless
// scripts and, at a real terminal, by keys sent through tmux. Each run works
// on a copy of the sample folder, from a run folder of its own.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "tests/support/run_program.h"

namespace {

using testsupport::ReadFile;
using testsupport::RunResult;
using testsupport::RunScript;
using testsupport::TempFolder;
using testsupport::WriteFile;

// The sample's definition files copied to "sample", beside an empty "run".
struct SampleCopy {
  TempFolder root;
  std::string data = root / "sample";
  std::string run = root / "run";
  SampleCopy() {
    std::filesystem::copy(SOURCE_DIR "/sample", data, std::filesystem::copy_options::recursive);
    mkdir(run.c_str(), 0755);
  }
  RunResult Script(const std::string& script, std::vector<std::string> args = {}) const {
    args.insert(args.begin(), "/DPATH:" + data);
    return RunScript(CORVANE_BIN, run, args, script);
  }
};

using Captions = std::vector<std::string>;

const Captions kStart{"Sales", "Stock", "Reports", "Tasks", "Help"};
const Captions kSales{"Customers", "Orders", "Invoices"};
const Captions kInvoices{"Enter invoices"};
const Captions kReports{"Customer list", "Stock list", "Orders"};
const Captions kTasks{"Month end", "Prices +5%"};

// What `dump` writes for a menu window: untitled, one button an entry.
std::string MenuDump(int focus, const Captions& captions) {
  std::string text = "window \"\"\nfocus " + std::to_string(focus) + "\n";
  int id = 1500;
  for (const std::string& c : captions) {
    text += "button " + std::to_string(id++) + " \"" + c + "\" enabled\n";
  }
  return text + "end\n";
}

std::string ErrorBox(const std::string& text) {
  return "Fatal Error Ocurred: Error " + text + "\n";
}

// A sub-menu opens over its entry's menu and closes back to it, focus on
// the entry that opened it; the script's end closes the start menu.
TEST(SampleMenus, SubMenusOpenFromTheirEntryAndCloseBackToIt) {
  SampleCopy app;
  for (const char* back : {"key Esc", "close"}) {
    const RunResult r =
        app.Script(std::string("dump\npress \"Sales\"\ndump\npress \"Invoices\"\ndump\n") + back +
                   "\ndump\n" + back + "\ndump\n");
    EXPECT_EQ(r.exit_code, 0) << back;
    EXPECT_EQ(r.err, "") << back;
    EXPECT_EQ(r.out, MenuDump(1500, kStart) + MenuDump(1500, kSales) + MenuDump(1500, kInvoices) +
                         MenuDump(1502, kSales) + MenuDump(1500, kStart))
        << back;
  }
}

// Arrow keys move among a menu's buttons, wrapping at the ends; Enter
// presses the focused one.
TEST(SampleMenus, ArrowKeysMoveAmongButtonsAndEnterPressesTheFocusedOne) {
  SampleCopy app;
  const RunResult r = app.Script("key Up\nkey Up\nkey Enter\ndump\nkey Esc\nkey Down\ndump\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, MenuDump(1500, kTasks) + MenuDump(1504, kStart));
}

// An entry whose action fails shows the error and leaves its menu open, at
// any depth; the script ends with that menu open and the run still ends 0.
TEST(SampleMenus, AFailedActionIsShownAndItsMenuStaysOpen) {
  struct Case {
    Captions presses;
    std::string box;
    std::string dump;
  };
  const Case cases[] = {
      {{"Sales", "Invoices", "Enter invoices"},
       "File Not Found: NOSUCH.PAN",
       MenuDump(1500, kInvoices)},
  };
  SampleCopy app;
  // The invoices entry of the copy names a screen file that is not there.
  const std::string menu = app.data + "/CORVA-I.PMT";
  std::string text = ReadFile(menu);
  const std::string entry = "MantMain INVOICES,1,25,8,5";
  ASSERT_NE(text.find(entry), std::string::npos);
  WriteFile(menu, text.replace(text.find(entry), entry.size(), "MantMain NOSUCH,1,25,8,5"));
  for (const Case& c : cases) {
    std::string script;
    for (const std::string& p : c.presses) script += "press \"" + p + "\"\n";
    const RunResult r = app.Script(script + "dump\n");
    const std::string& what = c.presses.back();
    EXPECT_EQ(r.exit_code, 0) << what;
    EXPECT_EQ(r.err, ErrorBox(c.box)) << what;
    EXPECT_EQ(r.out, c.dump) << what;
  }
}

// Help from the entry or by F1 on the menu: the sample has no help pages,
// so the box names the page looked for; "Help About" shows the about box;
// Reorg's choices cancelled with Esc change nothing.
TEST(SampleMenus, HelpAboutAndReorg) {
  SampleCopy app;
  const std::string no_page = "Help Pages: Help Page not defined\r\nCVindex.html\n";
  const RunResult help = app.Script("press \"Help\"\nkey F1\ndump\n");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.err, no_page + no_page);
  EXPECT_EQ(help.out, MenuDump(1504, kStart));

  const RunResult about = app.Script("", {"/RUN:Help About"});
  EXPECT_EQ(about.exit_code, 0);
  EXPECT_EQ(about.err.rfind("About Box: Corvane runtime (c) 2017\r\n", 0), 0u) << about.err;
  EXPECT_NE(about.err.find("Version 2.20.0, language EN\r\n"), std::string::npos);

  const RunResult reorg = app.Script("key Esc\n", {"/RUN:Reorg"});
  EXPECT_EQ(reorg.exit_code, 0);
  EXPECT_EQ(reorg.err, "Information Message: User Canceled\n");
}

// What `dump` writes for a maintenance window's bar on a narrow screen,
// then its status line.
std::string BarDump(const std::string& status) {
  return "button 3001 \"/ / /\" enabled\nbutton 3002 \"<<\" enabled\n"
         "button 3003 \"<\" enabled\nbutton 3005 \">\" enabled\nbutton 3006 \">>\" enabled\n"
         "button 3007 \"?\" enabled\nbutton 3008 \"[x]\" enabled\nbutton 3010 \"X\" enabled\n"
         "button 3101 \"[ 1 ]\" enabled\nstatus 1481 \"" +
         status + "\"\nend\n";
}

const std::string kEditing = "Editing [PgDn/PgUp]";
const std::string kSearch = "Index search [PgDn/PgUp]";

// The customers and articles windows open over their screens and show the
// first record that corvane-data wrote, in index search: only the key field
// is open to typing.
TEST(SampleScreens, WindowsShowTheirScreenAndFirstRecord) {
  SampleCopy app;
  const auto import = [&](const std::string& file, const std::string& lines) {
    const std::string path = app.root / (file + ".txt");
    WriteFile(path, lines);
    return testsupport::RunProgram(CORVANE_DATA_BIN, app.run,
                                   {"import", file, path, "--app", app.data});
  };
  // A new application's data folder is made when a window first opens a file.
  const RunResult fresh =
      RunScript(CORVANE_BIN, app.data, {"/DPATH:."}, "press \"Sales\"\npress \"Customers\"\n");
  EXPECT_EQ(fresh.exit_code, 0);
  EXPECT_EQ(fresh.err, "");
  EXPECT_TRUE(std::filesystem::exists(app.data + "/DATA/clients.FD"));
  ASSERT_EQ(
      import("clients", "7|ACME Trading|1 Main St|Springfield|555-0100|1250.5|5000\n").exit_code,
      0);
  ASSERT_EQ(import("articles", "A-100|Oak chair|FURN|89.9|12\n").exit_code, 0);
  struct Case {
    Captions presses;
    std::string dump;
  } cases[] = {
      {{"Sales", "Customers"},
       "label 4055 \"Code:\"\nlabel 4080 \"Name:\"\nlabel 4102 \"Address:\"\n"
       "label 4130 \"City:\"\nlabel 4154 \"Phone:\"\nlabel 4177 \"Balance:\"\n"
       "label 4203 \"Credit:\"\nfield 2000 \"     7\" enabled\n"
       "field 2001 \"ACME Trading\" disabled\nfield 2002 \"1 Main St\" disabled\n"
       "field 2003 \"Springfield\" disabled\nfield 2004 \"555-0100\" disabled\n"
       "field 2005 \"      1250.5\" read-only\nfield 2006 \"        5000\" disabled\nfocus 2000\n" +
           BarDump(kSearch)},
      {{"Stock", "Articles"},
       "label 4055 \"Code:\"\nlabel 4076 \"Descript.:\"\nlabel 4103 \"Family:\"\n"
       "label 4129 \"Price:\"\nlabel 4154 \"Stock:\"\nfield 2000 \"A-100\" enabled\n"
       "field 2001 \"Oak chair\" disabled\nfield 2002 \"FURN\" disabled\n"
       "field 2003 \"      89.9\" disabled\nfield 2004 \"      12\" read-only\nfocus 2000\n" +
           BarDump(kSearch)},
  };
  for (const Case& c : cases) {
    std::string script;
    for (const std::string& p : c.presses) script += "press \"" + p + "\"\n";
    // Started in the application's folder, as the sample's script starts
    // it: its DATA folder is the one corvane-data wrote.
    const RunResult r = RunScript(CORVANE_BIN, app.data, {"/DPATH:."}, script + "dump\n");
    EXPECT_EQ(r.exit_code, 0) << c.presses.back();
    EXPECT_EQ(r.err, "") << c.presses.back();
    const size_t title_end = r.out.find('\n');
    ASSERT_NE(title_end, std::string::npos) << r.out;
    EXPECT_EQ(r.out.rfind("window \" " + c.presses.back() + "  |  ", 0), 0u) << r.out;
    EXPECT_EQ(r.out.substr(title_end + 1), c.dump) << c.presses.back();
  }
}

// Two customers for the browsing tests, written by corvane-data.
void ImportTwoClients(const SampleCopy& app) {
  const std::string path = app.root / "clients.txt";
  WriteFile(path,
            "7|ACME Trading|1 Main St|Springfield|555-0100|1250.5|5000\n"
            "9|Beta Supplies|2 Side St|Shelbyville|555-0199|0|100\n");
  ASSERT_EQ(testsupport::RunProgram(CORVANE_DATA_BIN, app.run,
                                    {"import", "clients", path, "--app", app.data})
                .exit_code,
            0);
}

// PgDn and PgUp run the browsing buttons through the key map; past the
// last record an information box says so and the fields are cleared; F8
// then deletes nothing, as the fields show no record.
TEST(SampleScreens, KeysBrowseAndTheStatusLineFollows) {
  SampleCopy app;
  ImportTwoClients(app);
  const RunResult r = RunScript(CORVANE_BIN, app.data, {"/DPATH:."},
                                "press \"Sales\"\npress \"Customers\"\nkey PgDn\ndump\n"
                                "key PgDn\nkey F8\ndump\nkey PgUp\ndump\npress 3002\ndump\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "Information Request: End of file\n");
  const auto line = [](const std::string& text, const std::string& start, size_t from) {
    const size_t at = text.find(start, from);
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
  };
  std::vector<std::string> names, statuses;
  for (size_t at = r.out.find("window"); at != std::string::npos;
       at = r.out.find("window", at + 1)) {
    names.push_back(line(r.out, "field 2001", at));
    statuses.push_back(line(r.out, "status 1481", at));
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "field 2001 \"Beta Supplies\" enabled", "field 2001 \"\" disabled",
                "field 2001 \"ACME Trading\" enabled", "field 2001 \"ACME Trading\" enabled"}));
  EXPECT_EQ(statuses, (std::vector<std::string>{
                          "status 1481 \"" + kEditing + "\"", "status 1481 \"" + kSearch + "\"",
                          "status 1481 \"" + kEditing + "\"", "status 1481 \"" + kEditing + "\""}));
}

// The order header screen, opened by a RUN action: a date field, a
// read-only total and a check box (the sample's start-up file sets _AUXSTAT
// bit 16).
TEST(SampleScreens, OrderScreenFromARunAction) {
  SampleCopy app;
  const std::string lines = app.root / "orders.txt";
  WriteFile(lines, "1001|7|20261212|O|250.75\n");
  ASSERT_EQ(
      testsupport::RunProgram(CORVANE_DATA_BIN, app.data, {"import", "orders", lines, "--app", "."})
          .exit_code,
      0);
  const RunResult r =
      RunScript(CORVANE_BIN, app.data, {"/DPATH:.", "/RUN:MantMain ORDERS,1,25,8,3"}, "dump\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  const size_t title_end = r.out.find('\n');
  ASSERT_NE(title_end, std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(title_end + 1),
            "label 4053 \"Number:\"\nlabel 4078 \"Client:\"\nlabel 4105 \"Date:\"\n"
            "label 4128 \"Status:\"\nlabel 4154 \"Total:\"\nlabel 4179 \"Print:\"\n"
            "field 2000 \"    1001\" enabled\nfield 2001 \"     7\" disabled\n"
            "field 2002 \"20261212\" disabled\nfield 2003 \"O\" disabled\n"
            "field 2004 \"      250.75\" read-only\nfield 2005 \"\" disabled unchecked\n"
            "focus 2000\n" +
                BarDump(kSearch));
}

// The order screen's check box, on a new order: Space and a click
// toggle it; Shift+Tab on it moves to the previous field (the total is
// read-only).
TEST(SampleScreens, CheckBoxKeysMoveBetweenFields) {
  SampleCopy app;
  const RunResult r =
      RunScript(CORVANE_BIN, app.data, {"/DPATH:.", "/RUN:MantMain ORDERS,1,25,8,3"},
                "focus 2005\nkey Space\ndump\nkey Shift+Tab\ndump\n"
                "focus 2005\npress 2005\ndump\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  std::vector<std::string> seen;
  for (size_t at = r.out.find("field 2005"); at != std::string::npos;
       at = r.out.find("field 2005", at + 1)) {
    const size_t focus = r.out.find("focus ", at);
    seen.push_back(r.out.substr(at, r.out.find('\n', at) - at) + " / " +
                   r.out.substr(focus, r.out.find('\n', focus) - focus));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"field 2005 \"1\" enabled checked / focus 2005",
                                            "field 2005 \"1\" enabled checked / focus 2003",
                                            "field 2005 \"\" enabled unchecked / focus 2005"}));
}

// A kind word the runtime does not handle, or no kind word at all, is
// "Process not defined"; a kind with nothing to do is quiet.
TEST(SampleMenus, AnActionOfNoDefinedKindIsShownAndItsMenuStaysOpen) {
  SampleCopy app;
  WriteFile(
      app.data + "/CORVA-I.PMT",
      "Odd,Accept X\r\nWeird,Frobnicate X\r\nQuiet,PrcExec X\r\nGone,MantMain NOSCREEN,1\r\n");
  const Captions menu{"Odd", "Weird", "Quiet", "Gone"};
  const std::string undefined = ErrorBox("BADINPUTDATA: Process not defined");
  // A window whose screen file is missing is shown once and closed again.
  const std::string errors[] = {undefined, undefined, "", ErrorBox("File Not Found: NOSCREEN.PAN")};
  for (int i = 0; i < 4; i++) {
    const RunResult r = app.Script("press \"" + menu[i] + "\"\ndump\n");
    EXPECT_EQ(r.exit_code, 0) << menu[i];
    EXPECT_EQ(r.err, errors[i]) << menu[i];
    EXPECT_EQ(r.out, MenuDump(1500 + i, menu)) << menu[i];
  }
}

// /RUN with a menu action opens that level instead of the start menu; the
// run ends when it closes, without showing the start menu.
TEST(SampleMenus, RunOptionOpensASubMenuDirectly) {
  struct Case {
    const char* run;
    std::string dump;
  };
  const Case cases[] = {
      {"/RUN:\"Menu CORVA-I,(0)\"", MenuDump(1500, kSales)},
      {"/RUN:Menu CORVA-I,(0,2)", MenuDump(1500, kInvoices)},
  };
  SampleCopy app;
  for (const Case& c : cases) {
    RunResult r = app.Script("dump\n", {c.run});
    EXPECT_EQ(r.exit_code, 0) << c.run;
    EXPECT_EQ(r.err, "") << c.run;
    EXPECT_EQ(r.out, c.dump) << c.run;

    r = app.Script("key Esc\ndump\n", {c.run});
    EXPECT_EQ(r.exit_code, 0) << c.run;
    EXPECT_EQ(r.out.find("\"Sales\""), std::string::npos) << c.run << ": " << r.out;
  }
}

// Runs tmux on a server of its own, whose socket is the file `socket`.
class Tmux {
 public:
  explicit Tmux(std::string socket) : socket_(std::move(socket)) {}
  ~Tmux() { Run({"kill-server"}); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  // The exit status, or -1 when tmux could not run; `out` gets its output.
  // Output goes through a pipe only when asked for: a server that the
  // command starts would inherit the pipe and hold it open.
  int Run(const std::vector<std::string>& args, std::string* out = nullptr) const {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(out != nullptr ? pipe_ends[1] : null, 1);
      dup2(null, 2);
      close(pipe_ends[0]);
      close(pipe_ends[1]);
      std::vector<char*> argv{const_cast<char*>("tmux"), const_cast<char*>("-S"),
                              const_cast<char*>(socket_.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execvp("tmux", argv.data());
      _exit(127);
    }
    close(pipe_ends[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<size_t>(n));
    }
    close(pipe_ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (out != nullptr) *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Screen() const {
    std::string text;
    Run({"capture-pane", "-p", "-t", "menus"}, &text);
    return text;
  }

 private:
  std::string socket_;
};

// Polls `done` until it holds, for at most ten seconds.
bool Eventually(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

bool ShowsAll(const std::string& screen, const Captions& captions) {
  for (const std::string& c : captions) {
    if (screen.find(c) == std::string::npos) return false;
  }
  return true;
}

bool ShowsNone(const std::string& screen, const Captions& captions) {
  for (const std::string& c : captions) {
    if (screen.find(c) != std::string::npos) return false;
  }
  return true;
}

// The sample run from its data folder at a terminal under tmux: the keys
// sent to it, what its screen shows, and the exit line it leaves.
class TerminalSample {
 public:
  explicit TerminalSample(const SampleCopy& app)
      : exit_file_(app.run + "/exit.txt"), tmux_(app.root / "tmux.socket") {
    const std::string command = "unset CORVANE_UI CORVANE_INPUT; cd '" + app.data + "' && '" +
                                CORVANE_BIN + "' /DPATH:.; echo EXIT:$? > '" + exit_file_ + "'";
    started_ =
        tmux_.Run({"new-session", "-d", "-s", "menus", "-x", "100", "-y", "30", command}) == 0;
  }
  bool started() const { return started_; }
  // The screen as last seen.
  const std::string& screen() const { return screen_; }

  void Keys(std::initializer_list<const char*> names) const {
    for (const char* name : names) tmux_.Run({"send-keys", "-t", "menus", name});
  }
  // Waits until the screen shows every text of `texts` and none of `absent`.
  bool Shows(const Captions& texts, const Captions& absent = {}) {
    return Eventually([&] {
      screen_ = tmux_.Screen();
      return ShowsAll(screen_, texts) && ShowsNone(screen_, absent);
    });
  }
  // Waits for the run to end; its exit line, or empty after the wait.
  std::string ExitLine() const {
    std::string ended;
    Eventually([&] {
      ended = ReadFile(exit_file_);
      return !ended.empty();
    });
    return ended;
  }

 private:
  std::string exit_file_;
  Tmux tmux_;
  bool started_ = false;
  std::string screen_;
};

// At a real terminal: Enter presses the focused first entry, Escape closes
// the sub-menu, Ctrl+W closes the start menu and with it ends the run.
TEST(SampleMenus, TerminalOpensAndClosesMenusWithKeys) {
  if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  SampleCopy app;
  const std::string exit_file = app.run + "/exit.txt";
  const Tmux tmux(app.root / "tmux.socket");  // removed with the copy
  // The front end is left to choose: a terminal on both standard streams.
  const std::string command = "unset CORVANE_UI CORVANE_INPUT; cd '" + app.run + "' && '" +
                              CORVANE_BIN + "' '/DPATH:" + app.data + "'; echo EXIT:$? > '" +
                              exit_file + "'";
  ASSERT_EQ(tmux.Run({"new-session", "-d", "-s", "menus", "-x", "100", "-y", "30", command}), 0);

  std::string screen;
  const auto shows = [&](const std::function<bool(const std::string&)>& check) {
    return Eventually([&] {
      screen = tmux.Screen();
      return check(screen);
    });
  };
  EXPECT_TRUE(shows([](const std::string& s) { return ShowsAll(s, kStart); })) << screen;

  tmux.Run({"send-keys", "-t", "menus", "Enter"});
  EXPECT_TRUE(shows([](const std::string& s) { return ShowsAll(s, kSales); })) << screen;

  tmux.Run({"send-keys", "-t", "menus", "Escape"});
  EXPECT_TRUE(shows([](const std::string& s) {
    return ShowsNone(s, kSales) && ShowsAll(s, kStart);
  })) << screen;

  tmux.Run({"send-keys", "-t", "menus", "C-w"});
  std::string ended;
  EXPECT_TRUE(Eventually([&] {
    ended = ReadFile(exit_file);
    return !ended.empty();
  })) << tmux.Screen();
  EXPECT_EQ(ended, "EXIT:0\n");
}

// At a real terminal: the customers window from the start menu. On an
// empty file it starts a new record; Enter after each field and past the
// last one saves it; Esc leaves the new record and Esc again closes the
// window; the saved customer is in the file.
TEST(SampleScreens, TerminalKeysDriveTheCustomersWindow) {
  if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  SampleCopy app;
  TerminalSample run(app);
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.Shows(kStart)) << run.screen();
  run.Keys({"Enter"});
  ASSERT_TRUE(run.Shows(kSales)) << run.screen();
  run.Keys({"Enter"});
  ASSERT_TRUE(run.Shows({"Code:", "Modify", "<<", ">>"})) << run.screen();
  run.Keys({"12", "Enter", "Zed Co", "Enter"});
  EXPECT_TRUE(run.Shows({"Zed Co"})) << run.screen();
  run.Keys({"Enter", "Enter", "Enter", "Enter"});
  // Saved: a new record is started, its fields empty.
  EXPECT_TRUE(run.Shows({"Modify"}, {"Zed Co"})) << run.screen();
  run.Keys({"Escape"});
  EXPECT_TRUE(run.Shows({"Index search"})) << run.screen();
  run.Keys({"Escape"});
  EXPECT_TRUE(run.Shows(kSales, {"Code:"})) << run.screen();
  run.Keys({"C-w", "C-w"});
  EXPECT_EQ(run.ExitLine(), "EXIT:0\n") << run.screen();
  const RunResult listed =
      testsupport::RunProgram(CORVANE_DATA_BIN, app.run, {"list", "clients", "--app", app.data});
  EXPECT_EQ(listed.out, "    12|Zed Co|||||\n");
}

// The order documents: three articles and a customer, imported.
void ImportOrderData(const SampleCopy& app) {
  const std::string articles = app.root / "articles.txt";
  const std::string clients = app.root / "order-clients.txt";
  WriteFile(articles, "A1|Bolt||5|100\nA2|Nut||2|50\nA3|Washer||7|10\n");
  WriteFile(clients, "7|ACME Trading|1 Main St|Springfield|555-0100|0|5000\n");
  for (const auto& [file, path] :
       {std::pair{"articles", articles}, std::pair{"clients", clients}}) {
    ASSERT_EQ(
        testsupport::RunProgram(CORVANE_DATA_BIN, app.data, {"import", file, path, "--app", "."})
            .exit_code,
        0);
  }
}

std::string ListFile(const SampleCopy& app, const char* file) {
  return testsupport::RunProgram(CORVANE_DATA_BIN, app.data, {"list", file, "--app", "."}).out;
}

// The keys of one order line: article and quantity; Enter on the price
// goes on to the next line, Down on it to the summary.
std::string OrderLine(const char* article, const char* quantity, const char* leave = "Enter") {
  return std::string("type ") + article + "\nkey Enter\ntype " + quantity + "\nkey Enter\nkey " +
         leave + "\n";
}

// A printed order: its lines, then blank lines to the end of the page.
std::string OrderPrintout(std::string lines) {
  constexpr size_t kPageLines = 72;
  size_t count = 0;
  for (size_t at = lines.find("\r\n"); at != std::string::npos; at = lines.find("\r\n", at + 2)) {
    count++;
  }
  while (count++ < kPageLines) lines += "\r\n";
  return lines;
}

// An order entered from the menu with three lines is saved as a header and
// three lines; reopened, a quantity changed and a line deleted, it is saved
// again. After each save the articles' stock and the customer's balance
// follow the lines, and the order is printed.
TEST(SampleDocuments, AnOrderIsEnteredReopenedChangedAndSaved) {
  SampleCopy app;
  ImportOrderData(app);
  const std::string open = "press \"Sales\"\npress \"Orders\"\n";
  RunResult r = RunScript(CORVANE_BIN, app.data, {"/DPATH:."},
                          open +
                              "type 1001\nkey Enter\ntype 7\nkey Enter\ntype 20261212\n"
                              "key Enter\n" +
                              OrderLine("A1", "2") + OrderLine("A2", "3") +
                              OrderLine("A3", "1", "Down") + "dump\nkey Enter\nkey Esc\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("field 2001 \"          23\" read-only"), std::string::npos) << r.out;
  EXPECT_EQ(ListFile(app, "orderdoc"),
            "    1001||     7|20261212|||||          23\n"
            "    1001|   1|     7|20261212|A1|       2|         5|          10|          23\n"
            "    1001|   2|     7|20261212|A2|       3|         2|           6|          23\n"
            "    1001|   3|     7|20261212|A3|       1|         7|           7|          23\n");
  EXPECT_EQ(ListFile(app, "articles"),
            "A1|Bolt||         5|      98\nA2|Nut||         2|      47\nA3|Washer||         7|     "
            "  9\n");
  EXPECT_NE(ListFile(app, "clients").find("|          23|"), std::string::npos);
  // DOC$ printed the saved order on ORDER.TXT, one page of 72 lines.
  EXPECT_EQ(ReadFile(app.data + "/ORDER.TXT"),
            OrderPrintout("Corvane Order     1001\r\n\r\n"
                          "Line Article    Quantity     Price       Amount\r\n"
                          "   1 A1                2      5.00        10.00\r\n"
                          "   2 A2                3      2.00         6.00\r\n"
                          "   3 A3                1      7.00         7.00\r\n"
                          "                                 Total        23.00\r\n"));

  // Line 1 to 4; on line 2 Delete: the old line 3 moves up; Down to the
  // summary, Enter saves.
  r = RunScript(CORVANE_BIN, app.data, {"/DPATH:."},
                open +
                    "type 1001\nkey Enter\nkey Enter\nkey Enter\nkey Enter\ntype 4\n"
                    "key Enter\nkey Enter\npress 3010\ndump\nfocus 2002\nkey Down\nkey Enter\n"
                    "key Esc\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("field 2000 \"A3\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("status 1480 \" 2 / 2\""), std::string::npos) << r.out;
  EXPECT_EQ(ListFile(app, "orderdoc"),
            "    1001||     7|20261212|||||          27\n"
            "    1001|   1|     7|20261212|A1|       4|         5|          20|          27\n"
            "    1001|   2|     7|20261212|A3|       1|         7|           7|          27\n");
  EXPECT_EQ(ListFile(app, "articles"),
            "A1|Bolt||         5|      96\nA2|Nut||         2|      50\nA3|Washer||         7|     "
            "  9\n");
  EXPECT_NE(ListFile(app, "clients").find("|          27|"), std::string::npos);
  EXPECT_EQ(ReadFile(app.data + "/ORDER.TXT"),
            OrderPrintout("Corvane Order     1001\r\n\r\n"
                          "Line Article    Quantity     Price       Amount\r\n"
                          "   1 A1                4      5.00        20.00\r\n"
                          "   2 A3                1      7.00         7.00\r\n"
                          "                                 Total        27.00\r\n"));
}

// At a real terminal: a two-line order entered from the start menu. Tab
// moves to "Orders"; Enter past the last field of the header and of a line
// goes on, Down on a line goes to the summary, Enter there saves.
TEST(SampleDocuments, TerminalEntersATwoLineOrder) {
  if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  SampleCopy app;
  ImportOrderData(app);
  TerminalSample run(app);
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.Shows(kStart)) << run.screen();
  run.Keys({"Enter"});
  ASSERT_TRUE(run.Shows(kSales)) << run.screen();
  run.Keys({"Tab", "Enter"});
  ASSERT_TRUE(run.Shows({"Order", "Number:", "Client:"})) << run.screen();
  run.Keys({"1002", "Enter", "7", "Enter", "20261212", "Enter"});
  ASSERT_TRUE(run.Shows({"Order lines", "Article:", "1 / 0"})) << run.screen();
  run.Keys({"A3", "Enter", "2", "Enter", "Enter"});
  ASSERT_TRUE(run.Shows({"2 / 1"})) << run.screen();
  run.Keys({"A1", "Enter", "1", "Enter", "Down"});
  ASSERT_TRUE(run.Shows({"Order summary", "Lines:", "19"})) << run.screen();
  run.Keys({"Enter"});
  ASSERT_TRUE(run.Shows({"Number:", "Client:"})) << run.screen();
  run.Keys({"Escape"});
  ASSERT_TRUE(run.Shows(kSales)) << run.screen();
  run.Keys({"C-w", "C-w"});
  EXPECT_EQ(run.ExitLine(), "EXIT:0\n") << run.screen();
  EXPECT_EQ(ListFile(app, "orderdoc"),
            "    1002||     7|20261212|||||          19\n"
            "    1002|   1|     7|20261212|A3|       2|         7|          14|          19\n"
            "    1002|   2|     7|20261212|A1|       1|         5|           5|          19\n");
  EXPECT_EQ(ListFile(app, "articles"),
            "A1|Bolt||         5|      99\nA2|Nut||         2|      50\nA3|Washer||         7|     "
            "  8\n");
}

}  // namespace
