/*
 * Turns one module into the text of its .wld file and saves it. formatWld writes the version, the
 * vertex list, the polygon count and canvas header, one line per polygon, the nine map names and,
 * for a component module, its figures and names. writeWld saves only a modified module. It calls
 * confirmLostContent, then saveAllOrNothing, then noteWldSaved, which records the file time and
 * clears the modified flag.
 */
#include "formats/document_saving.hpp"
#include "formats/file_io.hpp"
#include "formats/text_writer.hpp"
#include "formats/wld.hpp"
#include "model/model.hpp"
#include "model/paths.hpp"
#include "model/session.hpp"
#include "platform/ui.hpp"

namespace tessarim {
namespace {

std::uint32_t colourByte(float c) {
  if (c >= 1) return 255;
  // Negative and not-a-number values both fail c > 0, so they give 0. As an example, 0.5 gives
  // 0.5*255+0.5 = 128 after truncation.
  if (!(c > 0)) return 0;
  return static_cast<std::uint32_t>(c * 255.0f + 0.5f);
}

std::uint32_t packColour(const std::array<float, 4>& c) {
  // The array holds red, green, blue, alpha, and alpha goes to the top byte, so (1, 0, 0, 1) packs
  // to 0xFFFF0000.
  return colourByte(c[3]) << 24 | colourByte(c[0]) << 16 | colourByte(c[1]) << 8 | colourByte(c[2]);
}

void writeName(TextWriter& out, const std::string& name) {
  // An empty name is written as "unused", so every slot still takes exactly one line.
  out.text(name.empty() ? std::string_view{"unused"} : std::string_view{name}).text("\n");
}

// "%f ," without going through the format interpreter: this is the hot loop of every save.
void number(TextWriter& out, float value) {
  out.fixed(value, 6).text(" ,");
}

}  // namespace

std::string formatWld(const Module& m) {
  TextWriter out{true};
  out.reserve(64 + m.vertices.size() * 32 + m.polygons.size() * 220);
  out.print("%.2f \n", wldVersion);
  out.print("%i ,\n", m.vertices.size());
  for (const Vertex& v : m.vertices) {
    out.text(" ").fixed(v.x, 4, true).text(" ,").fixed(v.y, 4, true).text(" ,");
    out.fixed(v.z, 4, true).text(" ,\n");
  }
  out.print("%i ,\n", m.polygons.size());
  out.print(" %i ,%i ,%i ,%i ,%i ,%i ,%i ,%i ,\n", m.canvasWidth, m.canvasHeight, m.canvasWidth2,
            m.canvasHeight2, m.sortKey, m.baseHidden, m.scaleClass, m.newScaleFamily);
  for (const Polygon& p : m.polygons) {
    // The side count is written as stored, but at most four corners are listed, since the texel
    // arrays hold four.
    const int sides = p.sides < 4 ? p.sides : 4;
    out.text(" ").integer(p.sides).text(" ,");
    for (int c = 0; c < sides; ++c) out.text(" ").integer(p.vertexIndex[c]).text(" ,");
    out.text(" ").hex(packColour(p.colour)).text(" ,");
    for (int c = 0; c < sides; ++c) {
      number(out, p.texels[c].u);
      number(out, p.texels[c].v);
    }
    for (int c = 0; c < sides; ++c) {
      number(out, p.texels2[c].u);
      number(out, p.texels2[c].v);
    }
    number(out, p.texelAngle);
    number(out, p.texelAngle2);
    out.text(" ").integer(p.smooth).text(" ,\n");
  }
  for (int slot : {textfile, lightfile, overlayfile, heightfile, visibilityfile, reflectfile,
                   grimefile, detailfile, controlfile}) {
    writeName(out, m.maps[slot]);
  }
  out.print("%i ,\n", m.componentType);
  // Only a component module (type above 0) carries the figures and the three names; otherwise the
  // type line ends the file.
  if (m.componentType > 0) {
    const ComponentSpec& c = m.component;
    out.print("%i ,%f ,%f ,%i ,%i ,%f ,%f ,%f ,%f ,%f ,%f ,%f ,%f ,%f ,\n", c.kind, c.serviceLife,
              c.cycleHit, c.hitPointsPhysical, c.hitPointsEnergy, c.weight, c.cost, c.pickup,
              c.dropout, c.maxPressure, c.loadDraw, c.minTemperature, c.maxTemperature,
              c.maxCapacity);
    writeName(out, c.make);
    writeName(out, c.model);
    writeName(out, c.descriptor);
  }
  return out.take();
}

FileToSave wldFileToSave(const Session& session, const Module& module) {
  const std::string path = resolvePath(session.repository, module.filename);
  return {path, module.filename, formatWld(module), path, false, MessageIcon::error};
}

void noteWldSaved(Session& session, int index) {
  const Module& module = session.model.document().module[index];
  ModuleStatus& status = session.model.status.module[index];
  // The time is read back from the saved file, or 0 when none can be read.
  status.fileTime =
      fileModificationTime(resolvePath(session.repository, module.filename)).value_or(0);
  status.modified = false;
  forgetReadShort(session.model, module.filename);  // the file now holds what the module holds
}

bool writeWld(Session& session, int index) {
  // An unmodified module counts as saved without touching the file.
  if (!session.model.status.module[index].modified) return true;
  const std::vector<FileToSave> files{
      wldFileToSave(session, session.model.document().module[index])};
  // Nothing is marked saved unless the user accepts and every write succeeds.
  if (!confirmLostContent(session, files) || !saveAllOrNothing(session, files)) return false;
  noteWldSaved(session, index);
  return true;
}

}  // namespace tessarim
