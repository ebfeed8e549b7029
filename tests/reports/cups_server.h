// A private CUPS server for a test: cupsd on a free local port with its own
// configuration in a temporary folder, no authentication, and one raw queue
// "corvane" (the default) whose device is a socket listener of this process
// that keeps each job's bytes. The server is stopped when the object goes,
// and dies with the test process should it crash.
#pragma once

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

inline constexpr char kCupsd[] = "/usr/sbin/cupsd";
inline constexpr char kQueue[] = "corvane";

class CupsServer {
 public:
  CupsServer() = default;
  ~CupsServer() { Stop(); }
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  static bool Installed() { return access(kCupsd, X_OK) == 0; }

  // Starts the server and the queue; false when any step failed.
  bool Start() {
    char name[] = "/tmp/corvane_cups_XXXXXX";
    if (mkdtemp(name) == nullptr) return false;
    root_ = name;
    listener_ = Listen(&device_port_);
    if (listener_ < 0) return false;
    thread_ = std::thread([this] { Collect(); });
    int probe_port = 0;
    const int probe = Listen(&probe_port);  // a free port for the server
    close(probe);
    server_ = "127.0.0.1:" + std::to_string(probe_port);
    WriteConfiguration(probe_port);
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      execl(kCupsd, kCupsd, "-f", "-c", (root_ + "/cupsd.conf").c_str(), "-s",
            (root_ + "/cups-files.conf").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid_ < 0 || !AwaitServer(probe_port)) return false;
    setenv("CUPS_SERVER", server_.c_str(), 1);
    cupsSetServer(nullptr);  // libcups reads CUPS_SERVER again
    const std::string device = "socket://127.0.0.1:" + std::to_string(device_port_);
    return Admin("lpadmin -p " + std::string(kQueue) + " -E -v " + device) &&
           Admin("lpadmin -d " + std::string(kQueue));
  }

  // Runs a CUPS command-line tool against this server; true when it succeeds.
  bool Admin(const std::string& command) const {
    return std::system(("CUPS_SERVER=" + server_ + " " + command + " >/dev/null 2>&1").c_str()) ==
           0;
  }

  // Ends the server at once, as a crash would.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  // Waits (up to 10 s) until `count` jobs have arrived whole; the jobs so far.
  std::vector<std::string> Jobs(size_t count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (jobs_.size() >= count) return jobs_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_;
  }

 private:
  static int Listen(int* port) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&at), size) != 0 || listen(s, 8) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&at), &size) != 0) {
      if (s >= 0) close(s);
      return -1;
    }
    *port = ntohs(at.sin_port);
    return s;
  }

  void WriteConfiguration(int port) const {
    std::ofstream(root_ + "/cupsd.conf")
        << "Listen 127.0.0.1:" << port << "\nLogLevel warn\nBrowsing Off\nWebInterface No\n"
        << "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        << "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n"
        << "</Policy>\n";
    std::ofstream(root_ + "/cups-files.conf")
        << "ServerRoot " << root_ << "\nRequestRoot " << root_ << "\nTempDir " << root_
        << "\nCacheDir " << root_ << "\nStateDir " << root_ << "\nErrorLog " << root_
        << "/error_log\nAccessLog " << root_ << "/access_log\nPageLog " << root_
        << "/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n";
  }

  bool AwaitServer(int port) const {
    for (int i = 0; i < 250; i++) {
      const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in at{};
      at.sin_family = AF_INET;
      at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      at.sin_port = htons(static_cast<uint16_t>(port));
      const bool up = connect(s, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
      close(s);
      if (up) return true;
      if (waitpid(pid_, nullptr, WNOHANG) != 0) return false;  // cupsd ended
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Each connection to the device is one job: its bytes up to the close.
  void Collect() {
    while (!stopping_) {
      pollfd p{listener_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      const int c = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      std::string bytes;
      char buffer[4096];
      for (;;) {
        pollfd q{c, POLLIN, 0};
        if (poll(&q, 1, 50) == 0) {
          if (stopping_) break;
          continue;
        }
        const ssize_t n = read(c, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
      }
      close(c);
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back(std::move(bytes));
    }
  }

  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      bool ended = false;
      for (int i = 0; i < 100 && !ended; i++) {
        ended = waitpid(pid_, nullptr, WNOHANG) == pid_;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (!ended) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
      pid_ = -1;
    }
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
    listener_ = -1;
    if (!root_.empty()) std::filesystem::remove_all(root_);
    unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
  }

  std::string root_;
  std::string server_;
  pid_t pid_ = -1;
  int listener_ = -1;
  int device_port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<std::string> jobs_;
};

}  // namespace testsupport
