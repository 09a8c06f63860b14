#include "editor/invalid_polygons.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "commands/command_numbers.hpp"
#include "commands/dispatch.hpp"
#include "commands/file_commands.hpp"
#include "editor/keyboard_edits.hpp"
#include "editor/lifecycle.hpp"
#include "formats/wld.hpp"
#include "support/arranged.hpp"
#include "support/editor_fixture.hpp"
#include "support/saved_bytes.hpp"
#include "support/view_fixture.hpp"

namespace tessarim {
namespace {

const std::string removedOne =
    "1 polygon(s) were automatically removed because they were invalid based on surface normal "
    "calculation!";

// The hull's second square made thin: its far corners a third of a unit from its near ones, so
// that rounding the coordinates puts them on the near ones.
struct InvalidPolygons : testing::ViewFixture {
  InvalidPolygons() {
    Module& hull = testing::arranged(model).module[0];
    hull.vertices[4] = {0.3f, 1, 0};
    hull.vertices[5] = {0.3f, -1, 0};
    select(0, 0);
  }
  void key(ViewKey k) { viewKeyDown(editor, k, {}); }
  void field(const std::string& text) {
    for (const char c : text) viewCharacter(editor, static_cast<char32_t>(c));
    key(ViewKey::enter);
  }
  // Modifiers, accepted once with these values.
  void modify(ModifierValues values) {
    repo.ui.modifiersPresses.push_back({ModifiersButton::accept, values});
    ASSERT_EQ(issueCommand(editor, cmd::modifiers), CommandOutcome::done);
  }
  const Module& hull() const { return model.document().module[0]; }
  const Module& fin() const { return model.document().module[1]; }
  const ModuleStatus& status(int index) const { return model.status.module[index]; }
};

// The step names of the history, oldest first.
std::vector<std::string> steps(const EditHistory& history) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < history.size(); ++i) names.push_back(history.step(i).name);
  return names;
}

struct Action {
  const char* name;
  std::function<void(InvalidPolygons&)> run;
  std::size_t polygonsLeft;
};

const Action actions[] = {
    // A command: rounding moves the thin square's far corners onto its near ones.
    {"Modifiers",
     [](InvalidPolygons& t) {
       ModifierValues round;
       round.round = true;
       t.modify(round);
     },
     1},
    // A key: the typed entry's last Enter adds a triangle on one line.
    {"Add Polygon",
     [](InvalidPolygons& t) {
       ASSERT_EQ(issueCommand(t.editor, cmd::addPolygon), CommandOutcome::done);
       t.field("3");
       for (const char* x : {"5", "6", "7"}) {
         for (const char* value : {x, "0", "0"}) t.field(value);
       }
       t.key(ViewKey::enter);
     },
     2},
};

struct AfterAnAction : InvalidPolygons, ::testing::WithParamInterface<Action> {};

TEST_P(AfterAnAction, APolygonLeftWithoutANormalGoesAtOnceAndComesBackWithTheEdit) {
  const Action& a = GetParam();
  const testing::SavedBytes before = testing::savedBytes(model);
  a.run(*this);

  ASSERT_FALSE(repo.ui.boxes.empty());
  EXPECT_EQ(repo.ui.boxes.back().text, removedOne);
  EXPECT_EQ(repo.ui.boxes.back().caption, "Error!");
  EXPECT_EQ(repo.ui.boxes.back().icon, MessageIcon::warning);
  EXPECT_EQ(hull().polygons.size(), a.polygonsLeft);
  EXPECT_EQ(steps(editor.history), (std::vector<std::string>{a.name, removeInvalidPolygonsName}));
  EXPECT_EQ(model.selection.currentPolygon, -1);  // the typed polygon was current
  const testing::SavedBytes after = testing::savedBytes(model);

  // The frame step draws the document as it is.
  frame();
  EXPECT_EQ(testing::savedBytes(model), after);

  // One Undo Edit takes the removal and the edit back: the exact bytes of before.
  ASSERT_EQ(issueCommand(editor, cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(testing::savedBytes(model), before);
  EXPECT_FALSE(editor.history.canUndo());
  frame();
  EXPECT_EQ(testing::savedBytes(model), before);
  ASSERT_EQ(issueCommand(editor, cmd::redoEdit), CommandOutcome::done);
  EXPECT_EQ(testing::savedBytes(model), after);
  EXPECT_FALSE(editor.history.canRedo());
}

INSTANTIATE_TEST_SUITE_P(Actions, AfterAnAction, ::testing::ValuesIn(actions), [](const auto& row) {
  std::string name = row.param.name;
  std::erase(name, ' ');
  return name;
});

// The frame step only reads: a polygon without a normal that no edit made stays in its module,
// undrawn, until an edit keeps that module. Edits of other modules do not read it.
TEST_F(InvalidPolygons, OnlyTheModulesAnEditKeptAreRead) {
  testing::arranged(model).module[1].polygons.push_back(quad({0, 0, 1, 2}));
  noteChanges(model, Change::geometry);
  const testing::SavedBytes before = testing::savedBytes(model);
  frame();
  EXPECT_EQ(testing::savedBytes(model), before);
  EXPECT_FALSE(status(1).modified);
  EXPECT_EQ(editor.scene.polygons[1][1].firstVertex, notDrawn);
  EXPECT_TRUE(repo.ui.boxes.empty());

  ModifierValues round;
  round.round = true;
  modify(round);  // the hull's thin square goes, the fin is not read
  ASSERT_EQ(repo.ui.boxes.size(), 1u);
  EXPECT_EQ(repo.ui.boxes[0].text, removedOne);
  EXPECT_EQ(fin().polygons.size(), 2u);

  select(1, 0);
  ASSERT_EQ(issueCommand(editor, cmd::flipAroundY), CommandOutcome::done);
  ASSERT_EQ(repo.ui.boxes.size(), 2u);
  EXPECT_EQ(repo.ui.boxes[1].text, removedOne);
  EXPECT_EQ(fin().polygons.size(), 1u);
  EXPECT_TRUE(status(1).modified);
}

// A mesh of a triangle after a polygon on one line.
std::string flatWld() {
  Module flat;
  flat.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}};
  Polygon triangle;
  triangle.sides = 3;
  triangle.vertexIndex = {0, 1, 2, 0};
  Polygon line = triangle;
  line.vertexIndex = {0, 1, 3, 0};
  flat.polygons = {line, triangle};
  flat.canvasWidth = flat.canvasHeight = flat.canvasWidth2 = flat.canvasHeight2 = 2048;
  flat.scaleClass = 1;
  return formatWld(flat);
}

// Reading is where a file's polygons without a normal go: the reading marks the mesh modified
// and shows the message, and the history it starts keeps no step of it.
TEST(InvalidPolygonsOnReading, OpeningAMeshRemovesThem) {
  testing::EditorFixture f;
  f.write("meshes/flat.wld", flatWld());
  f.ui.openResults.push_back({f.host("meshes/flat.wld")});
  ASSERT_TRUE(openDocument(f.editor, f.none));
  ASSERT_EQ(f.ui.boxes.size(), 1u);
  EXPECT_EQ(f.ui.boxes[0].text, removedOne);
  const Module& mesh = f.model.document().module[0];
  ASSERT_EQ(mesh.polygons.size(), 1u);
  EXPECT_EQ(mesh.polygons[0].vertexIndex[2], 2u);
  EXPECT_TRUE(f.model.status.module[0].modified);
  EXPECT_FALSE(f.editor.history.canUndo());
}

TEST(InvalidPolygonsOnReading, AMeshChangedOutsideLosesThemWithTheHistory) {
  testing::EditorFixture f;
  f.ui.openResults.push_back({f.host("ships/boat.asm")});
  ASSERT_TRUE(openDocument(f.editor, f.none));
  f.model.selection.currentModule = 0;
  ASSERT_EQ(issueCommand(f.editor, cmd::averageOriginCentered), CommandOutcome::done);
  ASSERT_TRUE(f.editor.history.canUndo());
  f.touch("meshes/fin.wld", flatWld());
  timerTick(f.editor);
  ASSERT_FALSE(f.ui.boxes.empty());
  EXPECT_EQ(f.ui.boxes.back().text, removedOne);
  EXPECT_EQ(f.model.document().module[1].polygons.size(), 1u);
  EXPECT_TRUE(f.model.status.module[1].modified);
  EXPECT_FALSE(f.editor.history.canUndo());
}

}  // namespace
}  // namespace tessarim
