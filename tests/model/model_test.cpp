/*
 * Tests model-wide helpers. A compile-time check confirms that a Model only hands out its document
 * read-only. Further tests cover scale class lookups and their fallback for unknown classes,
 * defaults of new instances and of reset modules, exact module lookup by name, and clearDocument
 * discarding the whole document while keeping the view options. Guid formatting and creation are
 * tested too. Tests write through testing::arranged and read back through document().
 */
#include "model/model.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <type_traits>
#include <utility>

#include "formats/guid_text.hpp"
#include "model/scale_class.hpp"
#include "support/arranged.hpp"
#include "support/documents.hpp"
#include "support/temp_repo.hpp"

namespace tessarim {
namespace {

// Outside an edit, a read and the installing paths, the document is only read: the model hands
// out no writable document and holds none in the open.
template <class M>
concept DocumentInTheOpen = requires(M& m) {
  // The concept holds only if a member named document_ can be reached from outside the class.
  m.document_;
};
// document() must return a const reference, so callers cannot edit through it.
static_assert(std::is_same_v<decltype(std::declval<Model&>().document()), const Document&>);
static_assert(!DocumentInTheOpen<Model>);

TEST(ScaleClasses, TableValuesAndUnknownClasses) {
  EXPECT_EQ(unitKilometres(2), 0.0039);
  EXPECT_EQ(texelDensity(2), 12.8);
  EXPECT_EQ(unitKilometres(11), 0.00000635);
  EXPECT_EQ(texelDensity(6), 67.51653);
  // Class 6 has values in the table but an empty label.
  EXPECT_EQ(scaleClassLabel(6), "");
  // A negative class, the first class past the table and the largest int16 all fall back to 1
  // kilometre a unit and a density of 0.
  for (int unknown : {-1, 14, 32767}) {
    EXPECT_EQ(unitKilometres(unknown), 1);
    EXPECT_EQ(texelDensity(unknown), 0);
  }
}

TEST(Model, NewInstanceAndModuleDefaults) {
  Instance instance;
  EXPECT_EQ(instance.colourKey, -1);
  EXPECT_TRUE(instance.guid.isNull());
  Model model;
  EXPECT_EQ(model.selection.currentModule, -1);
  EXPECT_EQ(model.document().wldfiles, 0);
  testing::arranged(model).module[3].maps[grimefile] = "x.png";
  testing::arranged(model).module[3].vertices.push_back({1, 2, 3});
  // Only slot 3 is reset: its maps, vertices and canvas width return to their defaults.
  resetModule(testing::arranged(model), model.status, 3);
  EXPECT_EQ(model.document().module[3].maps[grimefile], "");
  EXPECT_TRUE(model.document().module[3].vertices.empty());
  EXPECT_EQ(model.document().module[3].canvasWidth, 0);
}

TEST(Model, FindModuleByNameIsExactAndLimitedToLoadedModules) {
  Model model;
  testing::arranged(model).module[0].filename = "a\\hull.wld";
  testing::arranged(model).module[1].filename = "a\\deck.wld";
  testing::arranged(model).module[2].filename = "a\\mast.wld";
  // Only the first two slots count as loaded.
  testing::arranged(model).wldfiles = 2;
  EXPECT_EQ(findModuleByName(model, "a\\deck.wld"), 1);
  // Matching is case-sensitive.
  EXPECT_EQ(findModuleByName(model, "A\\DECK.WLD"), -1);
  // Slot 2 holds the name but lies past wldfiles, so it is not found.
  EXPECT_EQ(findModuleByName(model, "a\\mast.wld"), -1);
}

// Closing a document leaves nothing of it behind, not even in module slots past the ones in use,
// while the view options, which are the editor's, stay.
TEST(Model, ClearingGivesAFreshDocumentAndKeepsTheViewOptions) {
  auto model = std::make_unique<Model>();
  // d stays bound to the same document, so the checks below read what clearDocument left in place.
  Document& d = testing::arranged(*model);
  d.kind = DocumentKind::ctyfile;
  d.documentPath = "towns\\t.cty";
  d.documentVersion = 2.5f;
  d.wldfiles = 2;
  d.module[0].filename = "a.wld";
  // Slot 5 lies past wldfiles but must still be emptied.
  d.module[5].polygons.resize(3);  // a slot past wldfiles that still held a mesh
  d.lightCount = 1;
  d.lights[0].position = {1, 2, 3};
  d.connectors.resize(1);
  d.components.resize(1);
  d.schemeFile = "s.pal";
  d.schemeColours[2] = 0xFF;
  d.buildingNames[3] = "Mill";
  d.rtspsGrid[7].turn = 2;
  d.streetNodes.nodes.resize(4);
  d.streetNodes.selectedNode = 2;
  d.rtsEnabled = d.interiorFlag = true;
  d.emptyWeight = 900;
  d.modelId = 12;
  model->selection.currentModule = 1;
  model->status.documentModified = true;
  model->status.droppedOnLoad = {"lost.wld"};
  // Set to the opposite of its default, so that keeping the value can be told apart from a reset.
  model->settings.view.wireframes = !ViewOptions{}.wireframes;

  clearDocument(*model);

  EXPECT_EQ(d.kind, DocumentKind::wldfile);
  EXPECT_EQ(d.documentPath, "");
  EXPECT_EQ(d.documentVersion, 0);
  EXPECT_EQ(d.wldfiles, 0);
  EXPECT_EQ(d.module[0].filename, "");
  EXPECT_TRUE(d.module[5].polygons.empty());
  EXPECT_EQ(d.lightCount, 0);
  EXPECT_EQ(d.lights[0].position, (std::array<float, 3>{}));
  EXPECT_TRUE(d.connectors.empty());
  EXPECT_TRUE(d.components.empty());
  EXPECT_EQ(d.schemeFile, "");
  EXPECT_EQ(d.schemeColours[2], 0u);
  EXPECT_EQ(d.buildingNames[3], "");
  EXPECT_EQ(d.rtspsGrid[7].turn, 0);
  EXPECT_TRUE(d.streetNodes.nodes.empty());
  EXPECT_EQ(d.streetNodes.selectedNode, -1);
  EXPECT_FALSE(d.rtsEnabled || d.interiorFlag);
  EXPECT_EQ(d.emptyWeight, 0);
  EXPECT_EQ(d.modelId, 0);
  EXPECT_EQ(model->selection.currentModule, -1);
  EXPECT_FALSE(model->status.documentModified);
  EXPECT_TRUE(model->status.droppedOnLoad.empty());
  // Clearing marks the geometry dirty, so it is rebuilt.
  EXPECT_TRUE(model->status.geometryDirty);
  EXPECT_EQ(model->settings.view.wireframes, !ViewOptions{}.wireframes);
}

TEST(Guid, FormatsInTheStudioForm) {
  // A 32-bit part, two 16-bit parts and eight bytes, printed as uppercase hex in dash-separated
  // groups of 8, 4, 4, 4 and 12 digits.
  Guid g{0x0123ABCD, 0x1A2B, 0x3C4D, {0x5E, 0x6F, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}};
  EXPECT_EQ(formatGuid(g), "0123ABCD-1A2B-3C4D-5E6F-0A1B2C3D4E5F");
  EXPECT_FALSE(newGuid().isNull());
  // Two calls in a row give different guids.
  EXPECT_NE(newGuid(), newGuid());
}

}  // namespace
}  // namespace tessarim
