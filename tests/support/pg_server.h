// A private PostgreSQL server for one test executable: made by initdb in a
// temporary folder and started by pg_ctl, listening only on a Unix socket
// in that folder, run as the user "postgres" (the server refuses root). A
// guard process, out of the test's process group, stops the server and
// removes the folder when the test process ends, however it ends.
#pragma once

#include <fcntl.h>
#include <glob.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace testsupport {

struct PgServer {
  std::string socket_dir;   // the host to connect to
  std::string database;     // made for the tests
  std::string skip_reason;  // not empty: the server is not installed
  std::string error;        // not empty: it is, but did not start
};

namespace pgdetail {

inline std::string ServerBin() {
  glob_t found;
  std::string bin;
  if (glob("/usr/lib/postgresql/*/bin/pg_ctl", 0, nullptr, &found) == 0 && found.gl_pathc > 0) {
    bin = found.gl_pathv[found.gl_pathc - 1];
    bin.resize(bin.size() - std::string("pg_ctl").size());
  }
  globfree(&found);
  return bin;
}

// Closes every descriptor from 3 on but `keep`: a descriptor of the test
// (a data file's lock) must not live on in the server or the guard.
inline void CloseInherited(int keep) {
  const long most = std::min(sysconf(_SC_OPEN_MAX), 65536L);
  for (int fd = 3; fd < most; fd++) {
    if (fd != keep) close(fd);
  }
}

// std::system with the test's descriptors closed; the command's status.
inline int Run(const std::string& command) {
  const pid_t pid = fork();
  if (pid == 0) {
    CloseInherited(-1);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = -1;
  if (pid > 0) waitpid(pid, &status, 0);
  return status;
}

// Stops the server and removes the folder once the write end of `pipe_fd`
// closes: when the test process has ended.
inline void StartGuard(const std::string& stop_command) {
  int fds[2];
  if (pipe(fds) != 0) return;
  if (fork() == 0) {
    setsid();
    if (chdir("/") != 0) _exit(1);  // the test's folder may be gone by then
    signal(SIGINT, SIG_IGN);
    signal(SIGTERM, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    CloseInherited(fds[0]);
    char byte;
    while (read(fds[0], &byte, 1) > 0) {
    }
    _exit(Run(stop_command) == 0 ? 0 : 1);
  }
  close(fds[0]);
  fcntl(fds[1], F_SETFD, FD_CLOEXEC);  // held by this process alone
}

inline PgServer Start() {
  PgServer server;
  const std::string bin = ServerBin();
  if (bin.empty()) {
    server.skip_reason = "the PostgreSQL server is not installed (Debian package postgresql)";
    return server;
  }
  char folder[] = "/tmp/corvane-pg-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    server.skip_reason = "no temporary folder for the server";
    return server;
  }
  std::string as_user;
  if (geteuid() == 0) {
    const passwd* pw = getpwnam("postgres");
    if (pw == nullptr || chown(folder, pw->pw_uid, pw->pw_gid) != 0) {
      server.error = "running as root and no user \"postgres\" to run the server";
      return server;
    }
    as_user = "cd / && runuser -u postgres -- ";
  }
  const std::string dir = folder;
  const std::string data = dir + "/data";
  StartGuard(as_user + bin + "pg_ctl -D " + data +
             " -m immediate -s stop >/dev/null 2>&1; rm -rf " + dir);
  const std::string init = as_user + bin + "initdb -D " + data +
                           " -A trust -U postgres -E UTF8 --no-sync >" + dir + "/initdb.log 2>&1";
  const std::string start = as_user + bin + "pg_ctl -D " + data + " -l " + dir +
                            "/server.log -w -s -o \"-k " + dir +
                            " -c listen_addresses='' -F -c full_page_writes=off\" start";
  const std::string make_db = as_user + bin + "createdb -h " + dir +
                              " -U postgres corvane_test >>" + dir + "/initdb.log 2>&1";
  if (Run(init) != 0 || Run(start) != 0 || Run(make_db) != 0) {
    server.error = "the private server did not start (see " + dir + ")";
    return server;
  }
  server.socket_dir = dir;
  server.database = "corvane_test";
  return server;
}

}  // namespace pgdetail

// The executable's server, started on the first call.
inline const PgServer& PrivatePgServer() {
  static const PgServer server = pgdetail::Start();
  return server;
}

}  // namespace testsupport
