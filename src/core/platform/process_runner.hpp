#pragma once

#include <string>
#include <vector>

namespace tessarim {

// How a child process ended, or why it never started.
struct ProcessOutcome {
  bool started = false;
  int exitStatus = -1;  // 0..255 when the child ended by itself; -1 when a signal ended it
  int error = 0;        // the system's error number when it could not be started
};

// Starts a program with an argument list, never through a shell, so that every argument reaches
// it as given (spaces, quotes, '$' and all), in the given working folder, and waits for it.
class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // argv[0] is the program, looked for on PATH when it names no folder.
  virtual ProcessOutcome run(const std::vector<std::string>& argv,
                             const std::string& workingDirectory) = 0;
};

// Runs real processes.
class SystemProcessRunner : public ProcessRunner {
 public:
  ProcessOutcome run(const std::vector<std::string>& argv,
                     const std::string& workingDirectory) override;
};

ProcessRunner& systemProcesses();

}  // namespace tessarim
