/*
 * Runs a program by fork and execvp and waits for it, telling a failed start from a finished run
 * through a close-on-exec pipe; on systems other than POSIX every run fails with ENOSYS.
 */
#include "platform/process_runner.hpp"

#include <cerrno>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tessarim {

// One runner, built on the first call and shared by every caller.
ProcessRunner& systemProcesses() {
  static SystemProcessRunner runner;
  return runner;
}

#if defined(__unix__) || defined(__APPLE__)

namespace {

// Reads the child's report of a failed start: its errno, or nothing when exec succeeded and
// closed the pipe.
int startError(int fd) {
  int error = 0;
  ssize_t got;
  do {
    got = ::read(fd, &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  // A full int is the child's errno; end of file means exec succeeded and closed the pipe.
  return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

}  // namespace

ProcessOutcome SystemProcessRunner::run(const std::vector<std::string>& argv,
                                        const std::string& workingDirectory) {
  ProcessOutcome outcome;
  if (argv.empty()) {
    outcome.error = EINVAL;
    return outcome;
  }
  // The argument list is built before fork, null-terminated as execvp needs.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // A pipe that closes on exec tells the parent whether the child reached the program.
  int report[2];
  if (::pipe(report) != 0) {
    outcome.error = errno;
    return outcome;
  }
  ::fcntl(report[0], F_SETFD, FD_CLOEXEC);
  ::fcntl(report[1], F_SETFD, FD_CLOEXEC);

  const pid_t child = ::fork();
  if (child < 0) {
    outcome.error = errno;
    ::close(report[0]);
    ::close(report[1]);
    return outcome;
  }
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    ::close(report[0]);
    int error = 0;
    if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) {
      error = errno;
    } else {
      ::execvp(args[0], args.data());
      error = errno;
    }
    // The child writes its errno and exits with 127 through _exit, which skips the exit handlers
    // it shares with the parent.
    [[maybe_unused]] ssize_t written = ::write(report[1], &error, sizeof error);
    ::_exit(127);
  }
  ::close(report[1]);
  // The parent closes its write end first; otherwise the read would never see end of file.
  const int error = startError(report[0]);
  ::close(report[0]);

  int status = 0;
  pid_t waited;
  // The child is waited for even after a failed start, so that none is left unreaped.
  do {
    waited = ::waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (error != 0) {
    outcome.error = error;
    return outcome;
  }
  outcome.started = true;
  // The status is also -1 when the wait itself failed.
  outcome.exitStatus = waited == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

#else

ProcessOutcome SystemProcessRunner::run(const std::vector<std::string>&, const std::string&) {
  ProcessOutcome outcome;
  outcome.error = ENOSYS;
  return outcome;
}

#endif

}  // namespace tessarim
