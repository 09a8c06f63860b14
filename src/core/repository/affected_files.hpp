#pragma once

#include <string>
#include <vector>

namespace tessarim {

class ProcessRunner;

// The documents that may name files of a folder, as the listing script of the temporary folder
// finds them: every tracked assembly and city whose text holds the folder's repository-relative
// name. The content decides which of them really name a file there.
struct AffectedFiles {
  bool started = false;  // false: the script could not be started, `error` says why
  int error = 0;
  bool listed = false;             // the script finished and its list was read
  std::vector<std::string> paths;  // full host paths
};

// Runs "sh TEMP/vaultdir.sh FOLDER >" in the temporary folder and reads (then deletes) the list
// it leaves there, TEMP/packing.lst: one full path per line.
AffectedFiles listAffectedFiles(ProcessRunner& runner, const std::string& tempFolder,
                                const std::string& folder);

}  // namespace tessarim
