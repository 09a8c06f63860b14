#pragma once

#include <string>
#include <string_view>

namespace tessarim {

struct Session;
struct Model;
class DocumentRead;

inline constexpr float assemblyVersion = 2.51f;

// What a read learnt of the file, whether or not it was read whole.
struct DocumentReadInfo {
  bool recognised = false;  // of the kind expected (so it joins the recent list), even when
                            // reading it failed later on
  float version = 0;        // the version its header gave; 0 when no header was read
};

// Reads the assembly or city named by the read's `documentPath` (its kind tells which is
// expected) into the read, with every WLD file it lists and, for an assembly, its component
// file. False when the document was refused; the read then holds no document.
bool readAssembly(Session& session, DocumentRead& read, DocumentReadInfo* info = nullptr);

// Adds the modules and instances of the assembly at hostPath to the read, which starts as the
// open document. Merged instances get group 1000; the document's own trailer values, components,
// connectors and lights stay. False when nothing was merged.
bool mergeAssembly(Session& session, DocumentRead& read, std::string_view hostPath,
                   DocumentReadInfo* info = nullptr);

// Writes the document to `documentPath` when it is modified, after the modified modules when
// saveModules is set. selectionOnly writes an assembly of the selected instances alone.
// True when everything that needed writing was written.
bool writeAssembly(Session& session, bool saveModules, bool selectionOnly);

struct AssemblyText {
  std::string bytes;
  std::string error;  // why the document cannot be written; bytes are empty then
};
// The bytes writeAssembly writes; a city's instances are written relative to its ground grid.
AssemblyText formatAssembly(const Model& model, bool selectionOnly);

// Passes run after the module entries are read; each removal is reported and marks the document
// modified. Return the number of modules merged and instances removed.
int mergeDuplicateModules(Session& session, DocumentRead& read);
int removeCollocatedInstances(Session& session, DocumentRead& read);

}  // namespace tessarim
