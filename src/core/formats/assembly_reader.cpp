#include <algorithm>
#include <cerrno>
#include <cmath>

#include "formats/assembly.hpp"
#include "formats/city_section.hpp"
#include "formats/component_file.hpp"
#include "formats/file_io.hpp"
#include "formats/file_replacement.hpp"
#include "formats/guid_text.hpp"
#include "formats/instance_lines.hpp"
#include "formats/palette.hpp"
#include "formats/rts_section.hpp"
#include "formats/text_scanner.hpp"
#include "formats/text_writer.hpp"
#include "formats/wld.hpp"
#include "model/document_read.hpp"
#include "model/geometry.hpp"
#include "model/ground_grid.hpp"
#include "model/model.hpp"
#include "model/paths.hpp"
#include "model/read_report.hpp"
#include "model/session.hpp"
#include "model/text_compare.hpp"

namespace tessarim {
namespace {

constexpr std::size_t nameLineBuffer = 261;  // a name line holds at most 260 characters
constexpr int groupOfMergedInstances = 1000;

// A mesh entry as the file gives it: the mesh's stored name and its instances.
struct Entry {
  std::string name;
  std::vector<Instance> instances;
};

// One assembly or city file being read into a model of its own.
struct Reader {
  Session& s;  // over the read's model
  DocumentRead& read;
  Model& model;
  Document& doc;
  FileWindow& window;
  TextScanner in;
  // A whole file of its version reaches the end of its last field: the comma that closes a
  // number written with one, otherwise the line end. A file that ends before is read as far as
  // it goes and reported; the document notes it.
  EarlyEnd early;
  bool merge;
  bool city;
  std::string shownName;         // the file, as messages name it
  bool recognised = false;       // the file is of the kind expected
  bool mergingIntoCity = false;  // the ground grid is out of the table while entries are added
  float v = 0;
  bool modified = false;  // becomes documentModified
  std::vector<Entry> entriesRead;

  Reader(Session& session, DocumentRead& target, FileWindow& text, bool merging, std::string shown)
      : s(session),
        read(target),
        model(target.model()),
        doc(target.document()),
        window(text),
        in(text),
        early(in),
        merge(merging),
        city(!merging && isCity(target.document())),
        shownName(std::move(shown)) {}

  // A refused document is closed; a refused merge is not installed.
  bool refuse() {
    if (!merge) clearDocument(model);
    return false;
  }

  // The text of the file: the header, each entry's mesh name and instances, the lights, and the
  // trailer or city section. False when the document is refused.
  bool parse();
  // The document from what was parsed: the meshes the entries name are read (a missing one may
  // be replaced), the table is settled, and the scheme and component file are read.
  bool build();

  bool readHeader();
  bool readEntries(int count);
  bool readEntry(int entry, int entries);
  bool buildEntry(Entry& entry);
  void readLights();
  void readAssemblyTrailer();
  bool readSchemeAndComponents();
  void readCitySection();
  void reportEarlyEnd();
};

bool Reader::readHeader() {
  std::string word;
  in.scan("%99s", &word);
  const bool cityExpected = city;
  if (!equalIgnoringCase(word, cityExpected ? "CTY" : "ASM")) {
    s.reads().notice(
        formatText(cityExpected ? "This file does not appear to be a valid city file...\n\n%S"
                                : "This file does not appear to be a valid assembly file...\n\n%S",
                   word),
        "Incompatible file!", MessageIcon::warning);
    return false;
  }
  recognised = true;
  in.scan(" %f ,", &v);
  // A version that is not a finite number is the oldest: one layout throughout.
  if (!std::isfinite(v)) v = 0;
  if (!merge) doc.documentVersion = v;
  if (v < assemblyVersion) {
    s.reads().notice(
        formatText(v < 2.0f ? "This file was last saved using CALVORAN v%.2f...\n\nThe file will "
                              "automatically be updated to v%.2f at this time..."
                            : "This file was last saved using TESSARIM v%.2f...\n\nThe file will "
                              "automatically be updated to v%.2f at this time...",
                   v, assemblyVersion),
        "Older file version found!", MessageIcon::warning);
    modified = true;
  } else if (v > assemblyVersion) {
    // Refused rather than ending the program: the user may have unsaved edits elsewhere.
    s.reads().notice(
        formatText("This file was last saved using TESSARIM v%.2f...\n\nYou must download a "
                   "TESSARIM v%.2f or higher...",
                   v, v),
        "Newer file version found!", MessageIcon::error);
    return false;
  }
  if (v < 2.0f) {
    if (city) {
      s.reads().notice("Unsupported 2452", "Unsupported 2452", MessageIcon::error);
      return false;
    }
    std::int32_t ignored[4];
    in.scan("%d ,", &ignored[0]);
    in.scan("%d ,", &ignored[1]);
    in.scan("%d ,", &ignored[2]);
    in.scan("%d ,", &ignored[3]);
  }
  return true;
}

bool Reader::readEntries(int count) {
  for (int entry = 0; entry < count; ++entry) {
    const std::uint64_t before = in.remaining();
    if (!readEntry(entry, count)) return false;
    if (!early.detail().empty()) break;   // the file ends here
    if (in.remaining() == before) break;  // nothing left to read: the rest would repeat this
    if (!window.rejection().empty()) break;
  }
  return true;
}

bool Reader::readEntry(int entry, int entries) {
  in.skipWhitespace();
  bool lineEnded = false;
  auto line = in.readLine(nameLineBuffer, &lineEnded);
  // A name the file ends inside may name another file: it is not looked for.
  if (early.check(entry, entries, "mesh entries")) return true;
  std::string name{line.value_or("")};
  // The name line is taken with its line end, and its last character is cut as that line end.
  if (!lineEnded && !name.empty()) name.pop_back();
  if (v < 2.0f) name += ".WLD";
  makeRelative(s.repository, name);

  std::int32_t count = 0;
  in.scan(" %d ,", &count);
  // An entry whose instance count is cut short is not kept: its mesh is not looked for.
  if (early.check(entry, entries, "mesh entries")) return true;
  Entry& parsed = entriesRead.emplace_back();
  parsed.name = std::move(name);
  std::vector<Instance>& instances = parsed.instances;
  // Room for what the count claims, as far as the rest of the file can hold it; past a few
  // thousand the list grows as instances are really read.
  instances.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(
      {static_cast<std::uint64_t>(std::max(count, 0)), in.remaining() / 8 + 1, 4096})));
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint64_t before = in.remaining();
    Instance instance;
    bool guidRead = true, cleaned = false;
    if (city)
      readCityInstance(in, v, instance, cleaned);
    else
      guidRead = readAssemblyInstance(in, v, instance, cleaned);
    // An instance the file ends inside is not kept, and a GUID cut short is not a malformed one.
    if (in.ranOut()) {
      early.check(i, count, formatText("instances of %S", parsed.name));
      break;
    }
    modified = modified || cleaned;
    if (!guidRead) {
      s.reads().notice(formatText("Invalid GUID for instance %i: %S", i, parsed.name), "Error!",
                       MessageIcon::error);
      return false;
    }
    if (in.remaining() == before) break;
    instances.push_back(instance);
  }
  return true;
}

bool Reader::buildEntry(Entry& entry) {
  const std::string& name = entry.name;
  Module working;
  ModuleStatus workingStatus;
  working.filename = name;
  const bool cityModule = isCity(doc);
  WldLoad load = WldLoad::refused;
  // Checked where the file will really be found, letter case matched and links resolved.
  if (name.empty() ||
      isInsideRepository(s.repository, s.files.locate(hostPathOf(s.repository, name)))) {
    load = loadWldModule(s, working, workingStatus, WldReadOptions{merge, false, cityModule});
  } else {
    s.reads().notice(
        formatText(
            "The embedded file...\n\n%S\n\nlies outside the repository folder and is not read.",
            name),
        "File refused!", MessageIcon::warning);
  }
  bool drop = false;
  if (load != WldLoad::ok) {
    // A mesh saved by a newer editor cannot be shown or saved back without losing what it
    // holds: the document is refused; a merge leaves that mesh out.
    if (load == WldLoad::newerVersion && !merge) return false;
    drop = merge;
    // A missing mesh, and one that is refused, may be replaced by another file of the user's.
    if (load == WldLoad::noFile || (load == WldLoad::refused && !merge)) {
      if (load == WldLoad::noFile) {
        s.reads().notice(formatText("The embedded file...\n\n%S\n\ncould not be found.", name),
                         "File not found!", MessageIcon::information);
      }
      modified = true;
      auto chosen = s.reads().replacementFor(name);
      if (!chosen) {
        drop = true;
      } else if (!merge) {
        std::string replacement = *chosen;
        makeRelative(s.repository, replacement);
        working = Module{};
        working.filename = replacement;
        const WldLoad again =
            loadWldModule(s, working, workingStatus, WldReadOptions{false, false, cityModule});
        if (again == WldLoad::newerVersion) return false;
        drop = again != WldLoad::ok;
      }
    }
  }

  std::vector<Instance>& instances = entry.instances;
  // An entry without instances disappears, also when its count promised some the file lacks:
  // saved with none, it would vanish only at the next reading.
  if (instances.empty()) drop = true;
  if (drop) {
    // The document loses this entry when it is saved: batch saves refuse, the editor asks.
    if (!merge && !instances.empty()) {
      model.status.droppedOnLoad.push_back(
          instances.size() == 1 ? formatText("%S (1 instance)", name)
                                : formatText("%S (%i instances)", name, instances.size()));
    }
    return true;
  }

  if (!merge) {
    working.instances = std::move(instances);
    model.status.module[doc.wldfiles] = workingStatus;
    doc.module[doc.wldfiles++] = std::move(working);
    return true;
  }
  for (Instance& instance : instances) instance.group = groupOfMergedInstances;
  if (int existing = findModuleByName(model, working.filename); existing >= 0) {
    auto& target = doc.module[existing].instances;
    target.insert(target.end(), instances.begin(), instances.end());
  } else if (doc.wldfiles < maxModules - (mergingIntoCity ? 1 : 0)) {
    working.instances = std::move(instances);
    model.status.module[doc.wldfiles] = workingStatus;
    doc.module[doc.wldfiles++] = std::move(working);
    noteChanges(model, Change::textures);
  } else {
    s.reads().notice("Adding this new type will exceed the maximum allowable types!", "Failed!",
                     MessageIcon::information);
  }
  return true;
}

void Reader::readLights() {
  if (!merge) doc.lightCount = 0;
  if (!(v > 2.16f)) return;
  std::int32_t count = 0;
  in.scan("%d ,\n", &count);
  early.check("ends early: before its lights");
  // Every line the file holds is read, so what follows stays in step, but only 255 are kept.
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint64_t before = in.remaining();
    Light light;
    in.scan("%f ,%f ,%f ,%f ,%f ,%f ,%x ,%u ,%f ,%f ,%hd ,\n", &light.position[0],
            &light.position[1], &light.position[2], &light.normal[0], &light.normal[1],
            &light.normal[2], &light.colour, &light.sequence, &light.secondsPerCycle,
            &light.effectType, &light.attached);
    if (early.check(i, count, "lights")) break;  // a light cut short is not kept
    if (in.remaining() == before) break;
    float length = std::sqrt(light.normal[0] * light.normal[0] + light.normal[1] * light.normal[1] +
                             light.normal[2] * light.normal[2]);
    if (length > 0) {
      for (float& n : light.normal) n /= length;
    }
    if (v < 2.25f) {
      for (float& p : light.position) p *= 0.0039f;
    }
    if (light.sequence == 0) {
      s.reads().notice("Deleted invisible light...", "File changed!", MessageIcon::none);
      modified = true;
      continue;
    }
    if (doc.lightCount < maxLights) doc.lights[doc.lightCount++] = light;
  }
}

void Reader::readAssemblyTrailer() {
  doc.animationSlots = {};
  if (v > 2.38f) {
    in.scan(" %f ,\n", &doc.emptyWeight);
    std::string scheme;
    // A name the file ends inside may name another file.
    if (in.scan("%260[^\n]", &scheme) != 1 || in.ranOut() || equalIgnoringCase(scheme, "unused"))
      scheme.clear();
    else
      makeRelative(s.repository, scheme);
    doc.schemeFile = scheme;
  } else {
    doc.emptyWeight = 0;
    doc.schemeFile.clear();
  }
  doc.modelId = 0;
  doc.interiorFlag = false;
  if (v > 2.4f) {
    std::int32_t flag = 0;
    in.scan(" %d , %d ,\n", &doc.modelId, &flag);
    doc.interiorFlag = flag != 0;
  } else if (v == 2.4f) {
    in.scan(" %d ,\n", &doc.modelId);
  }
  early.check("ends early: in its trailer");
}

// The colour scheme and the component file the trailer leads to.
bool Reader::readSchemeAndComponents() {
  if (!doc.schemeFile.empty() && !staysInRepository(s.repository, doc.schemeFile)) {
    s.reads().notice(
        formatText(
            "%S names a colour scheme outside the repository folder:\n\n%S\n\nIt is kept in the "
            "file but not read.",
            doc.documentPath, doc.schemeFile),
        "Heads-up!", MessageIcon::none);
    std::string none;
    readPalette(s, none, doc.schemeColours, false);
  } else {
    readPalette(s, doc.schemeFile, doc.schemeColours, false);
  }
  doc.connectors.clear();
  doc.components.clear();
  if (v > 2.35f && !readComponents(s, read, doc.documentPath)) return false;
  return true;
}

void Reader::readCitySection() {
  std::string word;
  in.scan("%99s\n", &word);
  // A city ends with the section; only another word in its place says it has none.
  early.check("ends early: before its RTS section");
  // Without the section the city keeps an empty ground grid.
  if (equalIgnoringCase(word, "RTS")) readCityGridSection(s, read, in, v, modified, early);
}

void Reader::reportEarlyEnd() {
  if (early.detail().empty()) return;
  reportEndedEarly(s.reads(), merge ? shownName : doc.documentPath, early.detail());
  // A merged file is not saved; what it lacks is simply not added.
  if (!merge) noteReadShort(model, doc.documentPath, early.detail());
}

bool Reader::parse() {
  if (!readHeader()) return refuse();
  std::int16_t count = 0;
  in.scan(" %hd ,", &count);
  early.check("ends early: before its mesh entries");
  // A city's ground grid takes one slot of the table besides the modules it lists.
  if (count > maxModules - (city ? 1 : 0)) {
    s.reads().notice(
        formatText("This file exceeds the memory allocated for WLD files list!\n\nFiles: %i",
                   count),
        "Error!", MessageIcon::error);
    return refuse();
  }
  if (!readEntries(count)) return refuse();
  if (window.rejection().empty()) readLights();
  if (!merge && window.rejection().empty()) {
    if (city)
      readCitySection();
    else
      readAssemblyTrailer();
  }
  // Text that no such file holds, found anywhere: nothing of it is trusted, and no mesh it names
  // is looked for.
  if (!window.rejection().empty()) {
    reportRejectedText(s.reads(), window, merge ? shownName : doc.documentPath);
    return refuse();
  }
  return true;
}

bool Reader::build() {
  // A city's ground grid stays the last module while others are merged in.
  Module grid;
  ModuleStatus gridStatus;
  mergingIntoCity = merge && isCity(doc) && doc.wldfiles > 0;
  if (mergingIntoCity) {
    grid = std::move(doc.module[--doc.wldfiles]);
    gridStatus = model.status.module[doc.wldfiles];
  }
  if (!merge) {
    for (int i = 0; i < doc.wldfiles; ++i) resetModule(doc, model.status, i);
    doc.wldfiles = 0;
  }
  for (Entry& entry : entriesRead) {
    if (!buildEntry(entry)) return refuse();
  }
  if (mergingIntoCity) {
    model.status.module[doc.wldfiles] = gridStatus;
    doc.module[doc.wldfiles++] = std::move(grid);
  }

  if (mergeDuplicateModules(s, read) > 0) modified = true;
  if (removeCollocatedInstances(s, read) > 0) modified = true;
  // The ground grid is always a city's last module, and the writer leaves it out of the file.
  if (city) addGroundGrid(read);
  if (mergingIntoCity) buildGroundGrid(model, doc.module[doc.wldfiles - 1], doc.wldfiles - 1);
  reportEarlyEnd();
  if (!merge && !city && !readSchemeAndComponents()) return refuse();
  if (modified || merge) model.status.documentModified = true;
  computeStatistics(model);
  noteChanges(model, Change::geometry);
  model.status.modulesReloaded = true;
  return true;
}

bool readDocument(Session& session, DocumentRead& read, bool merge, std::string_view mergeHostPath,
                  DocumentReadInfo* info) {
  Session s = session.over(read.model());
  Model& model = read.model();
  const Document& doc = read.document();
  std::optional<FileWindow> window;
  std::string recentName;
  std::string shownPath;  // for a read that fails on the way
  if (!merge) {
    model.status.documentModified = false;
    model.status.droppedOnLoad.clear();
    model.status.readShort.clear();  // its files are all read again
    for (;;) {
      if (doc.documentPath.empty()) {
        s.reads().notice(
            formatText("No file was specified for loading\n\n\"%S\"", doc.documentPath),
            "File not loaded!", MessageIcon::warning);
        return false;
      }
      std::string path = s.files.locate(hostPathOf(s.repository, doc.documentPath));
      std::string error = systemErrorText(ENOENT);
      auto time = s.files.modificationTime(path);
      if (auto opened = time ? s.files.open(path, &error) : std::nullopt) {
        window.emplace(std::move(*opened));
        model.status.documentTime = *time;
        shownPath = path;
        break;
      }
      if (!s.reads().retryOpening(formatText(
              "%S while attempting to load the following file...\n\n\"%S\"", error, path))) {
        clearDocument(model);
        return false;
      }
    }
    recentName = doc.documentPath;
  } else {
    if (mergeHostPath.empty()) {
      s.reads().notice(formatText("No file was specified for loading\n\n\"%s\"", mergeHostPath),
                       "File not loaded!", MessageIcon::warning);
      return false;
    }
    if (auto opened = s.files.open(std::string{mergeHostPath})) window.emplace(std::move(*opened));
    if (!window) {
      // The open document keeps its path and title: it may hold unsaved edits.
      s.reads().notice(
          formatText("Could not find the mesh file or file is in use...\n\n\"%s\"", mergeHostPath),
          "File not loaded!", MessageIcon::warning);
      return false;
    }
    recentName = std::string{mergeHostPath};
    shownPath = recentName;
  }

  // The file's text first, then the meshes it names: a file refused for what it holds asks
  // nothing about its meshes.
  Reader reader{s, read, *window, merge, recentName};
  const bool parsed = reader.parse();
  if (info) *info = DocumentReadInfo{reader.recognised, reader.recognised ? reader.v : 0};
  if (!parsed) return false;
  if (window->failed()) {
    // Only part of the file could be read: what came of it must not pass for the document.
    s.reads().notice(formatText("%S while attempting to load the following file...\n\n\"%S\"",
                                systemErrorText(EIO), shownPath),
                     "File not loaded!", MessageIcon::warning);
    return reader.refuse();
  }
  return reader.build();
}

}  // namespace

bool readAssembly(Session& session, DocumentRead& read, DocumentReadInfo* info) {
  return readDocument(session, read, false, {}, info);
}

bool mergeAssembly(Session& session, DocumentRead& read, std::string_view hostPath,
                   DocumentReadInfo* info) {
  return readDocument(session, read, true, hostPath, info);
}

}  // namespace tessarim
