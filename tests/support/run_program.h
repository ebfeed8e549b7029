// Runs the corvane executable in a folder and collects what it leaves:
// exit code, standard output and standard error.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Filled by RunProgram; exit_code stays -1 only if the result is never filled.
struct RunResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A fresh folder under the temporary folder, removed with its contents.
class TempFolder {
 public:
  TempFolder() {
    char name[] = "/tmp/corvane-test-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so `name` must be a writable array; path_ copies it
    // before the array goes out of scope.
    path_ = mkdtemp(name);
  }
  // Removes the folder and everything in it through the shell; the single quotes keep spaces in
  // the path from splitting it.
  ~TempFolder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Runs `program` with `args` in `folder`, with extra environment entries.
inline RunResult RunProgram(const std::string& program, const std::string& folder,
                            const std::vector<std::string>& args,
                            const std::vector<std::pair<std::string, std::string>>& env = {}) {
  std::string out_path = folder + "/.stdout";
  std::string err_path = folder + "/.stderr";
  pid_t pid = fork();
  if (pid == 0) {
    // Exit codes 250 (the folder cannot be entered) and 251 (the program cannot be started) tell
    // these failures apart from the program's own codes.
    if (chdir(folder.c_str()) != 0) _exit(250);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = open("/dev/null", O_RDONLY);
    // Standard input comes from /dev/null, so a program that reads input gets end-of-file at once
    // instead of waiting.
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // Set before the caller's entries, so `env` can override it.
    setenv("CORVANE_UI", "headless", 1);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(251);
  }
  RunResult result;
  int status = 0;
  waitpid(pid, &status, 0);
  // A program killed by a signal gets 128 plus the signal number: SIGKILL (9) gives 137.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFile(out_path);
  result.err = ReadFile(err_path);
  unlink(out_path.c_str());
  unlink(err_path.c_str());
  return result;
}

// RunProgram with the headless front end reading `script` as its events.
inline RunResult RunScript(const std::string& program, const std::string& folder,
                           const std::vector<std::string>& args, const std::string& script,
                           std::vector<std::pair<std::string, std::string>> env = {}) {
  const std::string input = folder + "/.input";
  WriteFile(input, script);
  // `env` is taken by value, so the input entry is added without changing the caller's vector.
  env.emplace_back("CORVANE_INPUT", input);
  RunResult result = RunProgram(program, folder, args, env);
  unlink(input.c_str());
  return result;
}

}  // namespace testsupport
