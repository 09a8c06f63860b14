/*
 * Each helper hands one reader (assembly, merge, mesh, components, document file, single mesh) to
 * `readInPlace`, which builds a `DocumentRead` from the model's current document and status. The
 * helper copies in the model's settings, selection, tile records and grid cursor, runs the reader,
 * then installs the result over the model. It returns the reader's own success flag.
 */
#pragma once

// Reading a file into the model a test arranged, as the program's own reads do: into a read that
// starts as that model, installed once it is done (a refusal too, as opening does).

#include <string>
#include <string_view>
#include <utility>

#include "editor/editor.hpp"
#include "editor/lifecycle.hpp"
#include "formats/assembly.hpp"
#include "formats/component_file.hpp"
#include "formats/wld.hpp"
#include "model/document_read.hpp"
#include "model/session.hpp"

namespace tessarim::testing {

template <class Read>
bool readInPlace(Model& model, Read read) {
  // The read starts from the model's current document and status, so a reader that adds to the
  // document sees what the test arranged.
  DocumentRead next{model.document(), model.status};
  Model& m = next.model();
  m.settings = model.settings;
  m.selection = model.selection;
  m.tileRecords = model.tileRecords;
  m.gridCursor = model.gridCursor;
  const bool done = read(next);
  // `install` runs whatever `read` returned; `next` is moved into the model and must not be used
  // afterwards.
  install(model, std::move(next));
  return done;
}

inline bool readAssemblyInPlace(Session& session, DocumentReadInfo* info = nullptr) {
  return readInPlace(session.model,
                     [&](DocumentRead& read) { return readAssembly(session, read, info); });
}

inline bool mergeAssemblyInPlace(Session& session, std::string_view hostPath) {
  return readInPlace(session.model,
                     [&](DocumentRead& read) { return mergeAssembly(session, read, hostPath); });
}

inline bool readWldInPlace(Session& session, int index, const WldReadOptions& options,
                           float* fileVersion = nullptr) {
  return readInPlace(session.model, [&](DocumentRead& read) {
    // `over` gives a Session on the read's model, so the reader writes into the read and not the
    // installed model.
    Session reading = session.over(read.model());
    return readWld(reading, read, index, options, fileVersion);
  });
}

inline bool readComponentsInPlace(Session& session, std::string_view asmName) {
  return readInPlace(session.model, [&](DocumentRead& read) {
    Session reading = session.over(read.model());
    return readComponents(reading, read, asmName);
  });
}

inline bool readDocumentFileInPlace(Editor& editor) {
  return readInPlace(editor.model(),
                     [&](DocumentRead& read) { return readDocumentFile(editor, read); });
}

inline bool readSingleMeshInPlace(Editor& editor, const std::string& name) {
  return readInPlace(editor.model(),
                     [&](DocumentRead& read) { return readSingleMesh(editor, read, name); });
}

}  // namespace tessarim::testing
