#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.hpp"

namespace tessarim {

struct Session;
struct RepositoryFolder;
struct FileToSave;
struct ModuleStatus;
class ReadReport;
class DocumentRead;

inline constexpr float wldVersion = 2.32f;

struct WldReadOptions {
  bool skipComponentModules = false;  // merging: stop and fail at a component module
  bool interactive = false;           // the user's direct open: the older-version notice
  bool city = false;                  // the module belongs to a city
};

// What became of a module read from its file; every outcome but ok has been shown to the user.
enum class WldLoad {
  ok,
  noFile,            // no name, or the file is missing or cannot be opened: the name is cleared
  newerVersion,      // saved by a newer editor: the module is emptied, its name kept
  refused,           // not a WLD file, or text no WLD file holds: emptied, its name kept
  componentSkipped,  // merging: a component module, left out
};

// Reads a reset module from its `filename`. `status` becomes the status of what was read: the
// file's time, and modified when reading changed what the file holds; a fresh one when nothing
// was read. The version the file gave goes to fileVersion when asked for. A module read from a
// file that ends early is noted in the model under its filename (noteReadShort); one read whole
// clears an earlier note.
WldLoad loadWldModule(Session& session, Module& module, ModuleStatus& status,
                      const WldReadOptions& options, float* fileVersion = nullptr);
// The same for module[index] of the read and its status; true when it was read.
bool readWld(Session& session, DocumentRead& read, int index, const WldReadOptions& options,
             float* fileVersion = nullptr);

enum class WldParseResult { ok, newerVersion, componentSkipped, notWld };

// What parsing met besides the module's contents.
struct WldParseNotes {
  float fileVersion = 0;  // as the file gave it; 0 when it gave none
  // What a file that ends before its last field lacks ("ends early: 3 of 6 polygons"), read as
  // far as it goes; empty for a whole file.
  std::string endsEarly;
  // The module is no longer what the file holds: an older version upgraded at the user's open,
  // or what the integrity pass removed. Saving writes it back.
  bool mended = false;
  std::array<float, 3> centre{};  // of the vertices read (for a city mesh, of their extent)
};

// Parses the text of a WLD file into a reset module and runs the integrity pass; every notice
// goes to `report`, and what else it met to `notes` when given. readWld's work after
// the file is in memory.
WldParseResult parseWld(std::string_view text, Module& module, ReadReport& report,
                        const RepositoryFolder& repository, const WldReadOptions& options,
                        WldParseNotes* notes = nullptr);

// The bytes of the module in the current version, CR LF line ends.
std::string formatWld(const Module& module);

// Writes module[index] when its status says modified, after asking about what loading lost of
// its file; Retry/Cancel on failure. True when the file was written or there was nothing to write.
bool writeWld(Session& session, int index);
// A save of the module's file in the current version, and what a written file of module[index]
// settles: its file time and modified mark, a note that it ended early.
FileToSave wldFileToSave(const Session& session, const Module& module);
void noteWldSaved(Session& session, int index);

// Integrity pass: drops vertices no polygon uses, then merges vertices closer than 0.01 model
// units into the first of them. Counts removed.
int removeUnusedVertices(Module& module);
int removeDuplicateVertices(Module& module);
// For each vertex, the index of the vertex it merges into (itself when it survives).
std::vector<std::uint32_t> duplicateVertexTargets(const std::vector<Vertex>& vertices);

}  // namespace tessarim
