/*
 * Runs the editor's document lifecycle: start-up from stored settings and the command line,
 * reading single meshes and assembly or city documents, save prompts, closing, recent-file lists,
 * reloading modules and watching files for changes made outside. Every read goes through
 * readInPlace: a DocumentRead seeded from the open document runs the given reader on a model of
 * its own, has zero-normal polygons removed and statistics computed on success, and is then
 * installed over the open model even when refused. startEditor installs a document that names only
 * what the command line gave; openStartupDocument then reads it. checkOutsideChanges runs from
 * timerTick while unfocused and from focusChanged on regaining focus. It clears the edit history
 * whenever content is replaced from files.
 */
#include "editor/lifecycle.hpp"

#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

#include "editing/edit_history.hpp"
#include "editor/editor.hpp"
#include "editor/invalid_polygons.hpp"
#include "editor/recent_files.hpp"
#include "formats/assembly.hpp"
#include "formats/file_io.hpp"
#include "formats/text_writer.hpp"
#include "formats/wld.hpp"
#include "model/document_read.hpp"
#include "model/geometry.hpp"
#include "model/guid.hpp"
#include "model/model.hpp"
#include "model/paths.hpp"
#include "model/text_compare.hpp"
#include "platform/clock.hpp"
#include "platform/settings_store.hpp"
#include "platform/ui.hpp"

namespace tessarim {
namespace {

// A value missing from the store reads as an empty string, which startEditor takes as an unset
// RepoPath.
std::string readText(SettingsStore& store, std::string_view name) {
  return store.readString(mainKey, name).value_or("");
}

// Text shorter than the suffix never matches; for example "town.cty" matches ".CTY".
bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         equalIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

// Start-up's default instance: at the origin, unrotated, half a phase per second each way.
Instance defaultInstance() {
  Instance instance;
  instance.extendRate = 0.5f;
  instance.retractRate = 0.5f;
  // The end place starts equal to the place, so extending and retracting move nothing until it is
  // edited.
  instance.endLocation = instance.location;
  return instance;
}

// The renderer drops every texture it holds and loads them again.
void releaseTextures(Model& model) {
  // Only notes the changes: the title and menus are redrawn along with the textures.
  noteChanges(model, Change::textures | Change::title | Change::menus);
}

void removeRecentEntry(Editor& editor, RecentList& list, int commandId) {
  // Matched by command id, then the list is written back so the store and the menu agree.
  std::erase_if(list.entries, [&](const RecentEntry& e) { return e.commandId == commandId; });
  saveRecent(editor.session.store, list);
}

}  // namespace

namespace {

// A mesh the user opened joins the recent list once its file was found: a file that was not
// found loses its name in the reading.
void rememberOpenedMesh(Editor& editor, const DocumentRead& read) {
  const std::string& name = read.document().module[0].filename;
  if (!name.empty()) addRecent(editor, editor.recent.wld.firstId, name, true);
}

// A read starts from the open document's kind, name and options, which a reader may leave as
// they are, and from the program's own settings.
DocumentRead startRead(const Model& open) {
  // The read carries the program's settings, and the fields below are copied so that a reader
  // which sets none of them keeps the open document's values.
  DocumentRead read{open.settings};
  const Document& was = open.document();
  Document& next = read.document();
  next.kind = was.kind;
  next.documentPath = was.documentPath;
  next.rtsEnabled = was.rtsEnabled;
  next.emptyWeight = was.emptyWeight;
  next.modelId = was.modelId;
  next.interiorFlag = was.interiorFlag;
  return read;
}

}  // namespace

bool readSingleMesh(Editor& editor, DocumentRead& read, const std::string& name) {
  Document& d = read.document();
  d.kind = DocumentKind::wldfile;
  d.documentPath = name;
  d.wldfiles = 1;
  // The document is made a single mesh before reading, so readWld fills module 0 of the new model.
  resetModule(d, read.status(), 0);
  d.module[0].filename = name;
  WldReadOptions options;
  options.interactive = true;
  // The session is pointed at the read's model, so the reader never touches the open document.
  Session reading = editor.session.over(read.model());
  const bool done = readWld(reading, read, 0, options);
  // Called whether or not the read succeeded; a name that was emptied adds nothing.
  rememberOpenedMesh(editor, read);
  return done;
}

void afterSingleMeshRead(DocumentRead& read) {
  Model& model = read.model();
  // Whatever instances the file held are replaced by one default instance with a new guid, and the
  // selection moves to it.
  giveFreshInstance(read.document().module[0]);
  computeStatistics(model);
  noteChanges(model, Change::geometry);
  releaseTextures(model);
  model.selection.currentModule = 0;
  model.selection.currentInstance = 0;
  model.selection.currentPolygon = -1;
  model.selection.currentGroup = -1;
  read.document().lightCount = 0;
}

void afterDocumentOpened(DocumentRead& read) {
  Model& model = read.model();
  // A document that places no modules is finished as a single mesh.
  if (!placesModules(model.document())) {
    afterSingleMeshRead(read);
    return;
  }
  noteChanges(model, Change::textures);
  model.selection.currentGroup = isCity(model.document()) ? 0 : -1;
}

bool readDocumentFile(Editor& editor, DocumentRead& read) {
  // A refused document is closed: its kind and name are taken before.
  const int list =
      isCity(read.document()) ? editor.recent.cty.firstId : editor.recent.asmList.firstId;
  const std::string name = read.document().documentPath;
  DocumentReadInfo info;
  const bool done = readAssembly(editor.session, read, &info);
  // Added under the name and list taken before the read, and only when the reader recognised the
  // file.
  if (info.recognised) addRecent(editor, list, name, true);
  noteChanges(read.model(), Change::title);
  return done;
}

bool readDocumentWhileBusy(Editor& editor, DocumentRead& read) {
  // Set around the read; readInPlace clears it on running out of memory, since the exception skips
  // the line below.
  editor.window.busy = true;
  const bool done = readDocumentFile(editor, read);
  editor.window.busy = false;
  return done;
}

ReadOutcome readInPlace(Editor& editor, std::string_view shownName,
                        const std::function<bool(DocumentRead&)>& read) {
  Model& model = editor.model();
  try {
    // Everything is read into next; running out of memory before install leaves the open model
    // exactly as it was.
    DocumentRead next = startRead(model);
    const bool done = read(next);
    if (done) {
      Session reading = editor.session.over(next.model());
      // Polygon removal runs on the new model through its own session, so no step of it reaches
      // the editor's history.
      removeInvalidPolygonsOnReading(reading, 0, next.document().wldfiles);
      computeStatistics(next.model());
    }
    // A refused document is installed too: what is open then is no document.
    install(model, std::move(next));
    return done ? ReadOutcome::read : ReadOutcome::refused;
  } catch (const std::bad_alloc&) {
    editor.window.busy = false;
    reportOutOfMemory(editor.session.reads(), shownName);
    return ReadOutcome::outOfMemory;
  }
}

bool startEditor(Editor& editor, std::string_view commandLine) {
  SettingsStore& store = editor.session.store;
  UserSettings& user = editor.user;
  user.terrain1 = readText(store, "Terrain 1");
  user.terrain2 = readText(store, "Terrain 2");
  user.terrainA = readText(store, "Terrain A");
  user.windowColormap = readText(store, "Window Colormap");

  user.repoPath = readText(store, "RepoPath");
  // Without a repository none of the paths below can be resolved, so start-up stops here and
  // returns false.
  if (user.repoPath.empty()) {
    editor.session.ui.message("Could not find RepoPath registry entry value!", "Tessarim",
                              MessageIcon::error);
    return false;
  }
  std::error_code error;
  // The working folder becomes the repository; failing to change to it also stops start-up.
  std::filesystem::current_path(toHostForm(user.repoPath), error);
  if (error) {
    editor.session.ui.message("Could not change to the RepoPath folder!", "Tessarim",
                              MessageIcon::error);
    return false;
  }
  Model& model = editor.model();
  editor.session.repository = makeRepositoryFolder(toHostForm(user.repoPath));

  user.imageEditorPath = readText(store, "ImageEditorPath");
  editor.tracks = store.readNumber(mainKey, "Tracks").value_or(0);
  editor.smacks = store.readNumber(mainKey, "Smacks").value_or(0);
  // Megabytes the edit history may keep; the oldest steps go beyond it.
  const std::uint32_t historyMegabytes =
      store.readNumber(mainKey, "Edit History MB").value_or(EditHistory::defaultLimit >> 20);
  // Widened to size_t before the shift so a large megabyte count does not overflow 32 bits; for
  // example 64 becomes 67108864 bytes. The default converts defaultLimit back to megabytes, so an
  // unset value keeps it.
  editor.history.setLimit(std::size_t{historyMegabytes} << 20);
  // The first timerTick counts the seconds from here.
  editor.lastTickMilliseconds = editor.session.clock.nowMilliseconds();
  user.tempPath = readText(store, "TempPath");

  // The command line's document, named and of its kind: openStartupDocument reads it.
  DocumentRead start{model.settings};
  Document& d = start.document();
  Selection& selection = start.model().selection;
  d.module[0].instances.push_back(defaultInstance());
  std::string path{commandLine};
  // A quoted path runs from after the first quote to the next one; "\"a b.wld\" -x" gives a b.wld,
  // and with no closing quote the rest of the line is taken.
  if (!path.empty() && path.front() == '"') {
    const auto end = path.find('"', 1);
    path = path.substr(1, end == std::string::npos ? std::string::npos : end - 1);
  }
  makeRelative(editor.session.repository, path);
  d.documentPath = path;
  // Only a path longer than four characters gets a kind; a shorter one, such as ".ASM" alone,
  // leaves the document as it was made.
  if (path.size() > 4) {
    // An assembly starts with no current module or instance, a city with no current instance, and
    // any other name as a single mesh in module 0.
    if (endsWithIgnoringCase(path, ".ASM")) {
      d.kind = DocumentKind::asmfile;
      selection.currentModule = -1;
      selection.currentInstance = -1;
    } else if (endsWithIgnoringCase(path, ".CTY")) {
      d.kind = DocumentKind::ctyfile;
      selection.currentInstance = -1;
    } else {
      d.wldfiles = 1;
      selection.currentModule = 0;
      selection.currentInstance = 0;
      d.module[0].filename = path;
    }
  }
  install(model, std::move(start));

  user.backgroundColor = store.readNumber(mainKey, "Background Color").value_or(0xF9CE71);
  user.sunlightColor = store.readNumber(mainKey, "Sunlight Color").value_or(0xFFFFFF);
  // %S takes the repository text, so both files sit in the repository folder.
  user.bitmapsFile = formatText("%S\\bitmaps.fdb", editor.session.repository.text);
  user.legalityFile = formatText("%S\\legality.tdb", editor.session.repository.text);
  user.customColorsPath = readText(store, "Custom Colors Path");
  return true;
}

void openStartupDocument(Editor& editor) {
  Model& model = editor.model();
  if (placesModules(model.document())) {
    const std::string name = model.document().documentPath;
    const ReadOutcome outcome = readInPlace(
        editor, name, [&](DocumentRead& read) { return readDocumentFile(editor, read); });
    // A city read successfully gets its textures reloaded, group 0 and the last module current.
    if (outcome == ReadOutcome::read && isCity(model.document())) {
      releaseTextures(model);
      model.selection.currentGroup = 0;
      model.selection.currentModule = static_cast<std::int16_t>(model.document().wldfiles - 1);
    }
  } else if (model.document().wldfiles == 1) {
    const std::string name = model.document().module[0].filename;
    // The read replaces the model's selection, so the start-up selection is put back in the read,
    // and the fresh instance is given even when the read fails.
    const Selection started = model.selection;
    readInPlace(editor, name, [&](DocumentRead& read) {
      const bool done = readSingleMesh(editor, read, name);
      giveFreshInstance(read.document().module[0]);
      read.model().selection = started;
      return done;
    });
  }
  // Geometry is rebuilt after any outcome; the recent lists load afterwards.
  noteChanges(model, Change::geometry);
  for (int list : {10000, 11000, 12000}) loadRecent(editor, list);
}

bool anythingModified(const Model& model) {
  if (model.status.documentModified) return true;
  for (int i = 0; i < model.document().wldfiles; ++i) {
    if (model.status.module[i].modified) return true;
  }
  return false;
}

bool promptSave(Editor& editor) {
  Model& model = editor.model();
  // A document with no path offers no save and lets the caller go on.
  if (model.document().documentPath.empty()) return true;
  const auto answer =
      editor.session.ui.messageBox(formatText("Save changes to %S?", model.document().documentPath),
                                   "TESSARIM", MessageIcon::question, MessageButtons::yesNoCancel);
  // Cancel stops the caller; No goes on without saving; Yes goes on only if the save succeeds.
  if (answer == MessageAnswer::cancel) return false;
  if (answer != MessageAnswer::yes) return true;
  editor.window.busy = true;
  bool saved;
  if (placesModules(model.document())) {
    saved = writeAssembly(editor.session, true, false);
  } else {
    // With no current module, module 0 is written.
    const int current = model.selection.currentModule < 0 ? 0 : model.selection.currentModule;
    saved = writeWld(editor.session, current);
  }
  editor.window.busy = false;
  // A failed save must not let the caller discard the edits it was asked to keep.
  return saved;
}

bool saveIfWanted(Editor& editor) {
  return !anythingModified(editor.model()) || promptSave(editor);
}

// The history is cleared first, since its steps describe the document being replaced.
void closeToEmpty(Editor& editor) {
  editor.history.clear();
  Model& model = editor.model();
  // What was not saved was given up in the prompt: no module and no file status is kept, or a
  // save would be offered for a document that no longer exists. The document's kind and trailer
  // values stay.
  const Document& was = model.document();
  DocumentRead closed{model.settings};
  Document& d = closed.document();
  d.kind = was.kind;
  d.documentVersion = was.documentVersion;
  d.connectors = was.connectors;
  d.components = was.components;
  d.schemeFile = was.schemeFile;
  d.schemeColours = was.schemeColours;
  d.animationSlots = was.animationSlots;
  d.buildingNames = was.buildingNames;
  d.rtspsGrid = was.rtspsGrid;
  d.rtsEnabled = was.rtsEnabled;
  d.emptyWeight = was.emptyWeight;
  d.modelId = was.modelId;
  d.interiorFlag = was.interiorFlag;
  // The empty document gets a 2048 by 2048 canvas in module 0, which is made current.
  d.module[0].canvasWidth = 2048;
  d.module[0].canvasHeight = 2048;
  closed.model().selection.currentModule = 0;
  install(model, std::move(closed));
}

void giveFreshInstance(Module& mesh) {
  Instance instance = defaultInstance();
  instance.guid = newGuid();
  mesh.instances.assign(1, instance);
}

// Returns true only when the load was ok; the module read is installed even when refused.
bool reloadModule(Session& session, int index, bool interactive) {
  Model& model = session.model;
  // The read goes into a module of its own: running out of memory on the way leaves the open one
  // as it was.
  Module read;
  ModuleStatus status;
  read.filename = model.document().module[index].filename;
  WldReadOptions options;
  options.interactive = interactive;
  options.city = isCity(model.document());
  WldLoad load = WldLoad::refused;
  try {
    load = loadWldModule(session, read, status, options);
  } catch (const std::bad_alloc&) {
    // Returns before installModule, so the open module stays as it was.
    reportOutOfMemory(session.reads(), read.filename);
    return false;
  }
  installModule(model, index, std::move(read), status);
  // Polygon removal runs only on a module that loaded.
  if (load == WldLoad::ok) removeInvalidPolygonsOnReading(session, index, index + 1);
  return load == WldLoad::ok;
}

std::string fullPath(const Editor& editor, std::string_view storedName) {
  // Absolute names are only converted; the rest are placed under the repository's host folder.
  if (isAbsoluteName(storedName)) return toHostForm(storedName);
  return editor.session.repository.host + toHostForm(storedName);
}

std::string relativeName(const Editor& editor, std::string_view hostPath) {
  std::string name = toStoredForm(hostPath);
  makeRelative(editor.session.repository, name);
  return name;
}

bool openRecent(Editor& editor, int commandId) {
  Model& model = editor.model();
  // The id is rounded down to its thousand to find the list: 11003 looks up 11000.
  RecentList& list = editor.recent.byId(commandId / 1000 * 1000);
  auto entry = std::find_if(list.entries.begin(), list.entries.end(),
                            [&](const RecentEntry& e) { return e.commandId == commandId; });
  if (entry == list.entries.end()) return false;
  const std::string text = entry->name;
  // Cancelling the prompt leaves both the document and the history as they were.
  if (!saveIfWanted(editor)) return false;
  editor.history.clear();

  if (list.firstId == editor.recent.wld.firstId) {
    const ReadOutcome outcome = readInPlace(editor, text, [&](DocumentRead& read) {
      const bool done = readSingleMesh(editor, read, text);
      // A refused mesh leaves no module, and afterSingleMeshRead still runs on it.
      if (!done) read.document().wldfiles = 0;
      afterSingleMeshRead(read);
      return done;
    });
    if (outcome == ReadOutcome::refused)
      removeRecentEntry(editor, editor.recent.byId(commandId / 1000 * 1000), commandId);
    return true;
  }

  const bool city = list.firstId == editor.recent.cty.firstId;
  std::string name = text;
  makeRelative(editor.session.repository, name);
  const ReadOutcome outcome = readInPlace(editor, name, [&](DocumentRead& read) {
    read.document().kind = city ? DocumentKind::ctyfile : DocumentKind::asmfile;
    read.document().documentPath = name;
    return readDocumentWhileBusy(editor, read);
  });
  // Out of memory keeps the open document, so nothing below applies.
  if (outcome == ReadOutcome::outOfMemory) return true;
  const bool read = outcome == ReadOutcome::read;
  noteChanges(model, Change::geometry);
  releaseTextures(model);
  model.selection.currentGroup = city ? 0 : -1;
  model.selection.currentInstance = -1;
  model.selection.currentPolygon = -1;
  model.selection.currentModule =
      city ? static_cast<std::int16_t>(model.document().wldfiles - 1) : 0;
  // Names are compared ignoring case, so every entry naming this file goes, not only the one
  // chosen.
  if (!read) {
    // The entry names a file that cannot be opened: the list should not keep offering it.
    RecentList& again = editor.recent.byId(list.firstId);
    std::erase_if(again.entries,
                  [&](const RecentEntry& e) { return equalIgnoringCase(e.name, text); });
    saveRecent(editor.session.store, again);
  }
  return true;
}

bool windowClosing(Editor& editor) {
  return !anythingModified(editor.model()) || promptSave(editor);
}

void focusChanged(Editor& editor, bool gained) {
  editor.window.hasFocus = gained;
  if (gained && !editor.model().settings.view.liveUpdates) checkOutsideChanges(editor);
}

void timerTick(Editor& editor) {
  SettingsStore& store = editor.session.store;
  const std::int64_t now = editor.session.clock.nowMilliseconds();
  // Whole seconds move lastTickMilliseconds forward: last 1000 and now 3500 add 2 seconds and
  // leave last at 3000, carrying 500 ms.
  if (now > editor.lastTickMilliseconds) {
    // Whole seconds only; the rest carries into the next tick so that no time is lost.
    const auto seconds = (now - editor.lastTickMilliseconds) / 1000;
    editor.lastTickMilliseconds += seconds * 1000;
    if (seconds > 0) {
      editor.tracks += static_cast<std::uint32_t>(seconds);
      store.writeNumber(mainKey, "Tracks", editor.tracks);
    }
  } else {
    editor.lastTickMilliseconds = now;  // the clock went back: count from here
  }
  // Counted once per tick however many commands ran since the last one.
  if (editor.commandActivity) {
    editor.commandActivity = false;
    ++editor.smacks;
    store.writeNumber(mainKey, "Smacks", editor.smacks);
  }
  if (!editor.window.hasFocus) checkOutsideChanges(editor);
}

void checkOutsideChanges(Editor& editor) {
  Model& model = editor.model();
  // A message shown below lets the window handle events; a nested check would read files twice.
  if (editor.window.busy || editor.checkingOutside) return;
  editor.checkingOutside = true;
  Ui& ui = editor.session.ui;

  for (int i = 0; i < model.document().wldfiles; ++i) {
    const Module& module = model.document().module[i];
    if (module.filename.empty()) continue;
    const auto time = fileModificationTime(resolvePath(editor.session.repository, module.filename));
    // A file whose time cannot be read, or whose time is unchanged, is left alone.
    if (!time || *time == model.status.module[i].fileTime) continue;
    if (model.status.module[i].modified) {
      ui.message(
          formatText(
              "The following file has been modified outside of TESSARIM...\n\n%s\n\nAny unsaved "
              "changes to that file have been lost.",
              module.filename),
          "Modification Detected", MessageIcon::information);
    }
    // While this flag is set, the map check below is skipped.
    model.status.modulesReloaded = true;
    // Non-interactive: the reload is shown only through the message above.
    reloadModule(editor.session, i, false);
    noteChanges(model, Change::geometry);
    // The kept steps describe content the file no longer holds.
    editor.history.clear();
  }

  if (model.settings.view.liveUpdates && !model.status.modulesReloaded) {
    // A map whose file is gone is no longer named: a change from outside, recorded as an edit
    // whose step, like the history before it, is not kept.
    Edit gone(model, editor.history, "Forget Missing Maps");
    for (int i = 0; i < model.document().wldfiles; ++i) {
      const Module& module = model.document().module[i];
      std::array<FileTime, mapSlotCount>& mapTimes = model.status.module[i].mapTimes;
      for (int slot = 0; slot < mapSlotCount; ++slot) {
        // A name leading out of the repository is never followed, so there is no file to watch.
        if (module.maps[slot].empty() ||
            !staysInRepository(editor.session.repository, module.maps[slot]))
          continue;
        const auto time =
            fileModificationTime(resolvePath(editor.session.repository, module.maps[slot]));
        // A map file that is gone has its name cleared through the edit and its recorded time
        // reset.
        if (!time) {
          gone.moduleValue(i, module.maps[slot]).clear();
          gone.report(Change::textures);
          mapTimes[slot] = 0;
        } else if (mapTimes[slot] != 0 && *time != mapTimes[slot]) {
          mapTimes[slot] = 0;
          releaseTextures(model);
        }
      }
    }
    if (!gone.commit().empty()) editor.history.clear();
  }

  if ((placesModules(model.document())) && !model.document().documentPath.empty()) {
    const auto time =
        fileModificationTime(resolvePath(editor.session.repository, model.document().documentPath));
    // Changes made in the editor are lost: the document is read again over them.
    if (time && *time != model.status.documentTime) {
      if (model.status.documentModified) {
        ui.message(
            formatText(
                "The following file has been modified outside of TESSARIM...\n\n%s\n\nAny changes "
                "you just made have been lost.",
                model.document().documentPath),
            "Modification Detected", MessageIcon::information);
      }
      const std::string name = model.document().documentPath;
      readInPlace(editor, name,
                  [&](DocumentRead& read) { return readDocumentWhileBusy(editor, read); });
      noteChanges(model, Change::geometry);
      editor.history.clear();
    }
  }

  // The texture pass records the time of the file it last tried (0: there was none), so a map
  // that changed, vanished or appeared since then is read again; a missing one stays quiet.
  if (!editor.user.windowColormap.empty()) {
    // A missing file counts as time 0, so a map still missing after a failed try compares equal
    // and stays quiet.
    const FileTime now =
        fileModificationTime(resolvePath(editor.session.repository, editor.user.windowColormap))
            .value_or(0);
    if (now != editor.user.windowColormapTime) {
      releaseTextures(model);
      // Reset so the texture pass records the time of the file it reads next.
      editor.user.windowColormapTime = 0;
    }
  }
  editor.checkingOutside = false;
}

}  // namespace tessarim
