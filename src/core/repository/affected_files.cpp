#include "repository/affected_files.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/process_runner.hpp"

namespace tessarim {

AffectedFiles listAffectedFiles(ProcessRunner& runner, const std::string& tempFolder,
                                const std::string& folder) {
  AffectedFiles listing;
  std::string temp = tempFolder;
  if (temp.size() > 1 && temp.back() == '/') temp.pop_back();
  const std::string script = temp + "/vaultdir.sh";
  const std::string list = temp + "/packing.lst";
  std::error_code error;
  // The shell would start and fail on a missing script: it is the program that is missing.
  if (!std::filesystem::is_regular_file(script, error)) {
    listing.error = ENOENT;
    return listing;
  }
  // A list a run before left behind must not pass for this one's.
  std::remove(list.c_str());
  // The last argument is the script's own convention: it writes its list rather than printing it.
  const ProcessOutcome outcome = runner.run({"sh", script, folder, ">"}, temp);
  listing.started = outcome.started;
  listing.error = outcome.error;
  if (!outcome.started) return listing;
  std::ifstream in(list, std::ios::binary);
  if (!in) return listing;
  listing.listed = outcome.exitStatus == 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && listing.listed) listing.paths.push_back(line);
  }
  in.close();
  std::remove(list.c_str());
  return listing;
}

}  // namespace tessarim
