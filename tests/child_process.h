// A child process of a test that reports back through a pipe: for the tests that kill a
// writer or let a crash end a game without ending the test.
#pragma once

#include <unistd.h>

#include <functional>
#include <stdexcept>

namespace child_process {

// Forks a child that runs `body` with the write end of a new pipe and exits with what it
// returns. In the test, returns the child's id and sets `readEnd` to the pipe's read end.
inline pid_t start(int& readEnd, const std::function<int(int writeEnd)>& body) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::close(fds[0]);
    ::_exit(body(fds[1]));
  }
  ::close(fds[1]);
  readEnd = fds[0];
  return child;
}

}  // namespace child_process
