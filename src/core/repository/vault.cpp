#include "repository/vault.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/process_runner.hpp"

namespace tessarim {
namespace {

std::string resultPath(const std::string& tempFolder, std::string_view token,
                       std::string_view extension) {
  std::string path = tempFolder;
  if (!path.empty() && path.back() != '/') path += '/';
  path.append(token).append(extension);
  return path;
}

std::string openFailure(int error, const std::string& path) {
  // The system's text ends in a line end, as the message has always shown it.
  return "Error " + std::string{std::strerror(error)} + "\n opening result file:  " + path;
}

// The whole file, or nothing with errno set when it cannot be opened.
bool readWhole(const std::string& path, std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  std::fclose(file);
  return true;
}

}  // namespace

std::string makeVaultToken() {
  static thread_local std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<int> letter{0, 25};
  std::string token(8, 'A');
  for (char& c : token) c = static_cast<char>('A' + letter(engine));
  return token;
}

std::vector<std::string> vaultCommand(const std::string& tempFolder, std::string_view token,
                                      std::string_view command,
                                      const std::vector<std::string>& arguments) {
  std::string folder = tempFolder;
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  // The script is read by the shell as a file, so it need not be executable.
  std::vector<std::string> argv{"sh", folder + "/vaultbatch.sh", std::string{token},
                                std::string{command}, folder};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return argv;
}

VaultResult readVaultResult(const std::string& tempFolder, std::string_view token) {
  VaultResult result;
  const std::string textPath = resultPath(tempFolder, token, ".tmp");
  std::string raw;
  if (!readWhole(textPath, raw)) {
    result.failure = openFailure(errno, textPath);
    return result;
  }
  std::remove(textPath.c_str());
  // Lines end in '\n' whatever the script wrote; one line end at the very end is dropped.
  result.output.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    result.output += raw[i];
  }
  if (!result.output.empty() && result.output.back() == '\n') result.output.pop_back();

  const std::string levelPath = resultPath(tempFolder, token, ".lev");
  std::string levelText;
  if (!readWhole(levelPath, levelText)) {
    result.failure = openFailure(errno, levelPath);
    return result;
  }
  std::remove(levelPath.c_str());
  char* end = nullptr;
  errno = 0;
  const long level = std::strtol(levelText.c_str(), &end, 10);
  if (end != levelText.c_str() && errno == 0 && level >= -2147483647L - 1 && level <= 2147483647L) {
    result.level = static_cast<int>(level);
  }
  result.read = true;
  return result;
}

VaultRun runVault(ProcessRunner& runner, const std::string& repositoryFolder,
                  const std::string& tempFolder, std::string_view command,
                  const std::vector<std::string>& arguments) {
  VaultRun run;
  const std::string token = makeVaultToken();
  const std::vector<std::string> argv = vaultCommand(tempFolder, token, command, arguments);
  // The shell would start and fail on a missing script: it is the program that is missing.
  std::error_code error;
  if (!std::filesystem::is_regular_file(argv[1], error)) {
    run.error = ENOENT;
    return run;
  }
  const ProcessOutcome outcome = runner.run(argv, repositoryFolder);
  run.started = outcome.started;
  run.error = outcome.error;
  if (outcome.started) run.result = readVaultResult(tempFolder, token);
  return run;
}

}  // namespace tessarim
