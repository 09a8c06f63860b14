/*
 * Turns the open assembly or city document into file text and saves it, along with any modified
 * meshes and its component file. formatAssembly writes a header word and version, then module
 * blocks of instances, then lights. After those come either the weight, scheme and model ID
 * fields, or the city section. writeAssembly gathers the files to write in a fixed order: modified
 * modules first, then the document, then the component file. It fills in their bytes and saves
 * them all or none, and only then marks the model as saved.
 */
#include "formats/assembly.hpp"
#include "formats/city_section.hpp"
#include "formats/component_file.hpp"
#include "formats/document_saving.hpp"
#include "formats/file_io.hpp"
#include "formats/instance_lines.hpp"
#include "formats/text_writer.hpp"
#include "formats/wld.hpp"
#include "model/model.hpp"
#include "model/paths.hpp"
#include "model/session.hpp"
#include "platform/ui.hpp"

namespace tessarim {
namespace {

// An empty name is written as "unused", so the line is never blank.
void writeName(TextWriter& out, const std::string& name) {
  out.text(name.empty() ? std::string_view{"unused"} : std::string_view{name}).text("\n");
}

// With none set, a count of 0 is written and no light lines follow.
void writeLights(TextWriter& out, const Model& model, bool none) {
  const int count = none ? 0 : model.document().lightCount;
  out.print(" %i ,\n", count);
  for (int i = 0; i < count; ++i) {
    const Light& l = model.document().lights[i];
    out.print("%f ,%f ,%f ,%f ,%f ,%f ,%x ,%u ,%f ,%f ,%i ,\n", l.position[0], l.position[1],
              l.position[2], l.normal[0], l.normal[1], l.normal[2], l.colour, l.sequence,
              l.secondsPerCycle, l.effectType, l.attached);
  }
}

// The city's origin is its ground grid's placement: its instances are written relative to it,
// so that the file's ground grid sits at (0, 0, 0). The open document stays where it is.
std::array<float, 3> cityOrigin(const Document& d) {
  // The ground grid is the last module; with no modules, or a grid with no instances, the origin
  // is zero.
  if (d.wldfiles < 1) return {0, 0, 0};
  const Module& grid = d.module[d.wldfiles - 1];
  return grid.instances.empty() ? std::array<float, 3>{0, 0, 0} : grid.instances[0].location;
}

}  // namespace

AssemblyText formatAssembly(const Model& model, bool selectionOnly) {
  TextWriter out{true};
  // About what it takes, so the text is not copied as it grows: instance lines are a few
  // hundred characters, light lines about a hundred and a city's grid a few thousand.
  std::size_t instances = 0;
  // The extra one per module covers its filename and count lines.
  for (int m = 0; m < model.document().wldfiles; ++m)
    instances += model.document().module[m].instances.size() + 1;
  out.reserve(256 + instances * 320 + static_cast<std::size_t>(model.document().lightCount) * 128 +
              (isCity(model.document()) ? 16384 : 0));
  // A selection-only save writes an ASM header even for a city, and leaves the city section out.
  const bool city = isCity(model.document()) && !selectionOnly;
  out.print(city ? "CTY\n" : "ASM\n");
  out.print("%f ,\n", assemblyVersion);
  if (selectionOnly) {
    auto refs = selectedInstanceRefs(model);
    out.print("%i ,\n", refs.size());
    // Each selected instance gets its own module block with a count of 1, so two selected
    // instances of one module give two blocks naming the same file.
    for (const InstanceRef& ref : refs) {
      out.print("%s\n", model.document().module[ref.module].filename);
      out.print(" %i ,\n", 1);
      writeAssemblyInstance(out, model.document().module[ref.module].instances[ref.instance]);
    }
  } else {
    const std::array<float, 3> origin =
        city ? cityOrigin(model.document()) : std::array<float, 3>{};
    // A city leaves out its last module, the generated ground grid; a city with no modules would
    // give -1, which is written as 0 and loops nothing.
    const int count = city ? model.document().wldfiles - 1 : model.document().wldfiles;
    out.print("%i ,\n", count < 0 ? 0 : count);
    for (int m = 0; m < count; ++m) {
      const Module& module = model.document().module[m];
      out.print("%s\n", module.filename);
      out.print(" %i ,\n", module.instances.size());
      for (const Instance& instance : module.instances) {
        if (city) {
          Instance placed = instance;
          // For example, with the grid at (100, 0, 50), an instance at (110, 2, 60) is written at
          // (10, 2, 10).
          for (int k = 0; k < 3; ++k) placed.location[k] -= origin[k];
          writeCityInstance(out, placed);
        } else {
          writeAssemblyInstance(out, instance);
        }
      }
    }
  }
  writeLights(out, model, selectionOnly);
  // A city file ends with the RTS section instead of the weight, scheme and model ID lines.
  if (!city) {
    out.print(" %f ,\n", model.document().emptyWeight);
    writeName(out, model.document().schemeFile);
    out.print(" %i , %i ,\n", model.document().modelId, model.document().interiorFlag ? 1 : 0);
  } else if (auto error = writeCitySection(model, out)) {
    return {{}, *error};
  }
  return {out.take(), {}};
}

bool writeAssembly(Session& session, bool saveModules, bool selectionOnly) {
  Model& model = session.model;
  const Document& document = model.document();
  if (document.documentPath.empty()) {
    session.ui.messageBox(
        formatText("No file was specified for saving\n\n\"%S\"", document.documentPath),
        "File not saved!", MessageIcon::warning, MessageButtons::ok);
    return false;
  }
  // The modified meshes, the document and its component file are one save: all or nothing.
  std::vector<FileToSave> files;
  std::vector<int> modules;
  if (saveModules) {
    // A city's ground grid is generated, not stored.
    const int stored = isCity(document) ? document.wldfiles - 1 : document.wldfiles;
    for (int m = 0; m < stored; ++m) {
      if (!model.status.module[m].modified) continue;
      files.push_back(wldFileToSave(session, document.module[m]));
      modules.push_back(m);
    }
  }
  // The component file goes with the document only, and never for a city or when both lists are
  // empty.
  const bool writesDocument = model.status.documentModified;
  const bool writesComponents = writesDocument && !isCity(document) &&
                                (!document.connectors.empty() || !document.components.empty());
  if (writesDocument) {
    files.push_back({resolvePath(session.repository, document.documentPath),
                     document.documentPath,
                     {},
                     document.documentPath,
                     true,
                     MessageIcon::warning});
  }
  if (writesComponents) {
    const std::string name = componentPath(document.documentPath);
    const std::string path = resolvePath(session.repository, name);
    files.push_back({path, name, {}, path, true, MessageIcon::warning});
  }
  // With nothing modified there is nothing to write, which counts as success.
  if (files.empty()) return true;
  if (!selectionOnly && !confirmLostContent(session, files)) return false;
  if (writesDocument) {
    auto [bytes, failure] = formatAssembly(model, selectionOnly);
    if (!failure.empty()) {
      // Half a city would lose its street network: keep the files as they were.
      session.ui.messageBox(failure, "File not saved!", MessageIcon::error, MessageButtons::ok);
      session.writes.failed.push_back(document.documentPath);
      return false;
    }
    // The document's entry comes right after the module entries: with two modified modules, it is
    // files[2].
    files[modules.size()].bytes = std::move(bytes);
  }
  // The component entry, when present, is always pushed last.
  if (writesComponents) files.back().bytes = formatComponents(model);
  // On failure no status is touched, so everything stays marked modified.
  if (!saveAllOrNothing(session, files)) return false;

  for (int m : modules) noteWldSaved(session, m);
  if (writesDocument) {
    // The time on disk is recorded, or 0 when it cannot be read.
    model.status.documentTime =
        fileModificationTime(resolvePath(session.repository, document.documentPath)).value_or(0);
    model.status.documentModified = false;
    model.status.droppedOnLoad.clear();  // the file now holds what the document holds
    forgetReadShort(model, document.documentPath);
  }
  return true;
}

}  // namespace tessarim
