#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessarim {

class ProcessRunner;

// Each repository command names its two result files with a fresh token: 8 letters 'A'..'Z'
// drawn from the system's random source, so that two commands in one second, or two editors on
// one repository, never share them.
std::string makeVaultToken();

// The argument list that runs the repository script of the temporary folder for one command:
// the token, the command, the temporary folder (where the script leaves its result files), then
// the command's own arguments, each passed as one word.
std::vector<std::string> vaultCommand(const std::string& tempFolder, std::string_view token,
                                      std::string_view command,
                                      const std::vector<std::string>& arguments = {});

inline constexpr int vaultLevelUnread = -100;  // a level file without a number

struct VaultResult {
  bool read = false;   // both result files were read; false: `failure` says why
  std::string output;  // the script's text, lines ending in '\n', the last line end dropped
  int level = vaultLevelUnread;
  std::string failure;  // "Error ... opening result file:  PATH"
};

// Reads and deletes the result files TOKEN.tmp and TOKEN.lev of the temporary folder.
VaultResult readVaultResult(const std::string& tempFolder, std::string_view token);

// Runs one command through the script in the repository folder and reads its result. A script
// that could not be started is `started` false with the system's error number.
struct VaultRun {
  bool started = false;
  int error = 0;
  VaultResult result;
};
VaultRun runVault(ProcessRunner& runner, const std::string& repositoryFolder,
                  const std::string& tempFolder, std::string_view command,
                  const std::vector<std::string>& arguments = {});

}  // namespace tessarim
