// Child processes of the tests, on one fork: a child that reports back through a pipe (for the
// tests that kill a writer or let a crash end a game without ending the test), and the
// programs the tests run (the driver, the game, valgrind), to their end or fed line by line.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

// Waits for `child` to end: its exit code, or -1 when a signal ended it.
inline int wait(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A program's command line and environment, made ready for execve before the fork: a child of
// a test with threads running (SDL's) may do only what is async-signal-safe, and allocating
// is not.
class Command {
 public:
  // `argv` starts with the program's path; each of `env` ("NAME=value") replaces the test's
  // own NAME, or adds it.
  Command(const std::vector<std::string>& argv, const std::vector<std::string>& env)
      : strings_(argv) {
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const char* equals = std::strchr(*variable, '=');
      const std::size_t nameLength = equals ? static_cast<std::size_t>(equals - *variable) : 0;
      bool replaced = false;
      for (const std::string& setting : env) {
        replaced = replaced || setting.compare(0, nameLength + 1, *variable, nameLength + 1) == 0;
      }
      if (!replaced) environment_.push_back(*variable);
    }
    environment_.insert(environment_.end(), env.begin(), env.end());
    for (std::string& a : strings_) argv_.push_back(a.data());
    argv_.push_back(nullptr);
    for (std::string& e : environment_) envp_.push_back(e.data());
    envp_.push_back(nullptr);
  }

  // Replaces the calling child with the program; 127, to exit with, when that fails.
  int exec() const {
    ::execve(argv_[0], argv_.data(), envp_.data());
    return 127;
  }

 private:
  std::vector<std::string> strings_, environment_;
  std::vector<char*> argv_, envp_;
};

// What a program run to its end left behind.
struct Result {
  int exitCode = -1;  // -1 when a signal ended it
  std::string out, err;
};

// Runs `argv` to its end with `input` on its standard input and `env` set as Command says.
inline Result run(const std::vector<std::string>& argv, const std::string& input = "",
                  const std::vector<std::string>& env = {}) {
  const Command command(argv, env);
  using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
  // Files rather than pipes for standard input and error, so that neither side waits on the
  // other however much it writes.
  const File in(std::tmpfile(), &std::fclose);
  const File err(std::tmpfile(), &std::fclose);
  if (!in || !err) throw std::runtime_error("tmpfile failed");
  if (std::fwrite(input.data(), 1, input.size(), in.get()) != input.size() ||
      std::fflush(in.get()) != 0) {
    throw std::runtime_error("cannot write the input of " + argv.at(0));
  }
  std::rewind(in.get());
  const int inFd = ::fileno(in.get());
  const int errFd = ::fileno(err.get());

  int outFd = -1;
  const pid_t child = start(outFd, [&](int outWrite) {
    if (::dup2(inFd, 0) < 0 || ::dup2(outWrite, 1) < 0 || ::dup2(errFd, 2) < 0) return 126;
    return command.exec();
  });
  Result result;
  char buffer[4096];
  for (ssize_t n; (n = ::read(outFd, buffer, sizeof buffer)) > 0;) {
    result.out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(outFd);
  result.exitCode = wait(child);
  std::rewind(err.get());
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, err.get())) > 0;) {
    result.err.append(buffer, n);
  }
  return result;
}

// Starts `argv` beside the test with a pipe to its standard input (`toChild`) and one from
// its standard output (`fromChild`); returns its id, for `wait`.
inline pid_t spawn(const std::vector<std::string>& argv, int& toChild, int& fromChild) {
  const Command command(argv, {});
  int in[2];
  if (::pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = start(fromChild, [&](int outWrite) {
    if (::dup2(in[0], 0) < 0 || ::dup2(outWrite, 1) < 0) return 126;
    return command.exec();
  });
  ::close(in[0]);
  toChild = in[1];
  return child;
}

}  // namespace child_process
