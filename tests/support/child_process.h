// A child process forked from a test, and one-byte signals between the two.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testsupport {

// A forked child running `work`, whose result is its exit status. Parent
// and child signal each other with one byte through a pipe each way; a side
// that ends closes its pipes, so the other never waits for it in vain.
class Child {
 public:
  explicit Child(const std::function<int(Child&)>& work) {
    if (pipe(up_) != 0 || pipe(down_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      struct rlimit no_core = {0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      close(up_[0]);
      close(down_[1]);
      _exit(work(*this));
    }
    close(up_[1]);
    close(down_[0]);
  }
  ~Child() {
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      Wait();
    }
    close(up_[0]);
    close(down_[1]);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  void Signal() {
    const char byte = 1;
    if (write(pid_ == 0 ? up_[1] : down_[1], &byte, 1) != 1) return;
  }
  // False when the other side ended without signalling.
  bool Await() {
    char byte;
    return read(pid_ == 0 ? down_[0] : up_[0], &byte, 1) == 1;
  }
  void Kill() { kill(pid_, SIGKILL); }
  // The child's status, as waitpid gives it.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int up_[2] = {-1, -1};    // child to parent
  int down_[2] = {-1, -1};  // parent to child
  bool waited_ = false;
};

// Runs `work` in a child process, without a core file should it die; the
// child's status, as waitpid gives it.
inline int RunChild(const std::function<void()>& work) {
  Child child([&](Child&) {
    work();
    return 0;
  });
  return child.Wait();
}

}  // namespace testsupport
