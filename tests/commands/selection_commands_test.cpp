/*
 * Tests the editor's selection commands by issuing command numbers through the dispatcher against
 * a document built in the fixture. The commands covered are steps through instances, polygons,
 * module types and groups, Select All, Invert, the expansions and Select Half. The
 * SelectionCommands fixture rebuilds an assembly or city with open(), sets the current module,
 * instance and polygon with select(), and reads results back through selected(), names() and
 * current(). Case tables are looped under SCOPED_TRACE so a failure names its case, and outcomes
 * are checked as done, greyed or refused alongside the undo history they leave.
 */
#include "commands/selection_commands.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "commands/command_numbers.hpp"
#include "commands/dispatch.hpp"
#include "commands/menu_fixture.hpp"
#include "render/camera.hpp"
#include "support/arranged.hpp"
#include "support/polygons.hpp"

namespace tessarim {
namespace {

using Pairs = std::vector<std::pair<int, int>>;

// sel is bound to model.selection, so the helpers and the commands read and write one shared
// selection; across these tests -1 marks nothing current and -2 marks a multi-selection held in
// selectedPolygons or selectedInstances.
struct SelectionCommands : testing::MenuTest {
  // An open document whose modules m0.wld, m1.wld... hold these many instances; module 0's first
  // instance is current. In a city the last module stands for the ground grid.
  void open(DocumentKind kind, const std::vector<int>& instanceCounts) {
    // Clearing the history too keeps each case's history-size checks counting only that case's
    // edits, since several tests call open() once per case.
    clearDocument(model);
    editor.history.clear();
    Document& d = testing::arranged(model);
    d.kind = kind;
    d.documentPath = kind == DocumentKind::ctyfile ? "cities\\town.cty" : "ships\\boat.asm";
    // wldfiles counts modules in use and doubles as the next free slot, so counts fill module[0],
    // module[1]... in order; e.g. {1, 0, 2} gives m0.wld with one instance, m1.wld with none,
    // m2.wld with two.
    d.wldfiles = 0;
    for (int count : instanceCounts) {
      Module& m = d.module[d.wldfiles];
      m.filename = "m" + std::to_string(d.wldfiles) + ".wld";
      m.instances.resize(static_cast<std::size_t>(count));
      ++d.wldfiles;
    }
    // Module 0's first instance becomes current even when module 0 holds no instances; tests
    // needing something else call select() again.
    select(0, 0);
  }
  void select(int module, int instance, int polygon = -1) {
    sel.currentModule = static_cast<std::int16_t>(module);
    sel.currentInstance = static_cast<std::int16_t>(instance);
    sel.currentPolygon = polygon;
    // Both lists are emptied so a list left by an earlier case cannot turn the new single
    // selection into a multi-selection.
    sel.selectedPolygons.clear();
    sel.selectedInstances.clear();
  }
  void groups(int module, std::initializer_list<int> codes) {
    // Codes go to the module's first instances in order, so the list must not be longer than the
    // instances open() created.
    int i = 0;
    for (int code : codes)
      testing::arranged(model).module[module].instances[i++].group =
          static_cast<std::int16_t>(code);
  }
  // Triangles with a normal: an edit of the module would remove polygons without one.
  void polygons(int module, int count) {
    Module& m = testing::arranged(model).module[module];
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // count copies of one triangle, enough to give polygon indices 0 to count-1.
    m.polygons.assign(static_cast<std::size_t>(count), testing::face({0, 1, 2}));
  }

  CommandOutcome issue(int number) { return issueCommand(editor, number); }

  Pairs selected() const {
    Pairs out;
    // Pairs keep list order, so comparisons also check the order in which a command filled the
    // list.
    for (const InstanceRef r : sel.selectedInstances) out.emplace_back(r.module, r.instance);
    return out;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    // Only modules below wldfiles are listed, so a removed module shows as its successors shifting
    // down.
    for (int m = 0; m < model.document().wldfiles; ++m)
      out.push_back(model.document().module[m].filename);
    return out;
  }
  // Module, instance, polygon, group: the current values.
  std::array<int, 4> current() const {
    return {sel.currentModule, sel.currentInstance, sel.currentPolygon, sel.currentGroup};
  }

  // The base MenuTest is constructed before this member, so model already exists when the
  // reference is taken.
  Selection& sel = model.selection;
};

TEST_F(SelectionCommands, InstanceStepsWrapAtBothEndsAndLeaveTheGroup) {
  // With three instances, a step past index 2 wraps to 0 and below 0 to 2, while from -1 (no
  // current instance) next begins at 0 and previous at the last.
  const struct {
    int start, number, expected;
  } cases[] = {
      {2, cmd::nextInstance, 0},  {0, cmd::previousInstance, 2},  {0, cmd::nextInstance, 1},
      {-1, cmd::nextInstance, 0}, {-1, cmd::previousInstance, 2},
  };
  open(DocumentKind::asmfile, {3});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    select(0, c.start);
    // A browsed group is set so the expected -1 shows that an instance step leaves group browsing.
    sel.currentGroup = 7;
    EXPECT_EQ(issue(c.number), CommandOutcome::done);
    EXPECT_EQ(current(), (std::array{0, c.expected, -1, -1}));
  }
}

TEST_F(SelectionCommands, PolygonStepsWrapAndLeaveAMultiSelection) {
  // With three polygons, -1 acts as a place before the first; -2, set up with polygons 0 and 1
  // selected, gives -1 on next and the last polygon, 2, on previous, and every case empties the
  // list.
  const struct {
    int start, number, expected;
  } cases[] = {
      {2, cmd::nextPolygon, 0},      {0, cmd::previousPolygon, 2},  {1, cmd::nextPolygon, 2},
      {-1, cmd::nextPolygon, 0},     {-1, cmd::previousPolygon, 2}, {-2, cmd::nextPolygon, -1},
      {-2, cmd::previousPolygon, 2},
  };
  open(DocumentKind::asmfile, {1});
  polygons(0, 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    select(0, 0, c.start);
    if (c.start == -2) sel.selectedPolygons = {0, 1};
    EXPECT_EQ(issue(c.number), CommandOutcome::done);
    EXPECT_EQ(sel.currentPolygon, c.expected);
    EXPECT_TRUE(sel.selectedPolygons.empty());
  }
  // With no current instance the polygon step is greyed even though a polygon index is set.
  select(0, -1, 1);
  EXPECT_EQ(issue(cmd::nextPolygon), CommandOutcome::greyed);
}

// Only the one module without instances that the step meets goes; the index stays, or becomes 0
// past the end.
TEST_F(SelectionCommands, TypeStepsRemoveTheEmptyModuleTheyLandOn) {
  // E.g. {1, 0, 0} stepping next from 0 removes empty m1 and leaves index 1 on the still empty m2,
  // so instance -1; {1, 1, 0} stepping back from 0 wraps to empty m2, whose removal leaves index 2
  // past the end, so it becomes 0.
  const struct {
    std::vector<int> instances;
    int start, number;
    std::vector<std::string> after;
    int module, instance;
  } cases[] = {
      {{1, 0, 1}, 0, cmd::nextType, {"m0.wld", "m2.wld"}, 1, 0},
      {{1, 0, 0}, 0, cmd::nextType, {"m0.wld", "m2.wld"}, 1, -1},
      {{1, 1, 0}, 0, cmd::previousType, {"m0.wld", "m1.wld"}, 0, 0},
      {{1, 1, 1}, 2, cmd::nextType, {"m0.wld", "m1.wld", "m2.wld"}, 0, 0},
      {{1, 1, 1}, -1, cmd::nextType, {"m0.wld", "m1.wld", "m2.wld"}, 0, 0},
      {{1, 1, 1}, 0, cmd::previousType, {"m0.wld", "m1.wld", "m2.wld"}, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number == cmd::nextType ? "next" : "previous");
    SCOPED_TRACE(c.start);
    open(DocumentKind::asmfile, c.instances);
    // A negative start also means no current instance; polygon 0 and group 5 are set so the
    // expected -1s show the step clears both.
    select(c.start, c.start < 0 ? -1 : 0, 0);
    polygons(0, 1);
    sel.currentGroup = 5;
    EXPECT_EQ(issue(c.number), CommandOutcome::done);
    EXPECT_EQ(names(), c.after);
    EXPECT_EQ(current(), (std::array{c.module, c.instance, -1, -1}));
    // A removal shortens the list by one, and the vacated last slot must have no filename left in
    // it.
    const bool removed = c.after.size() < c.instances.size();
    if (removed) {
      EXPECT_TRUE(model.document().module[c.after.size()].filename.empty());
    }
    // Only a removal is an edit: it adds one history entry and marks the document modified, while
    // a plain step records nothing.
    EXPECT_EQ(editor.history.size(), removed ? 1u : 0u);
    EXPECT_EQ(model.status.documentModified, removed);
  }
}

TEST_F(SelectionCommands, UndoEditBringsTheRemovedModuleBack) {
  open(DocumentKind::asmfile, {1, 0, 2});
  // The step sets the group to -1, so the 4 expected after undo shows the browsed group is
  // restored with the module.
  sel.currentGroup = 4;
  ASSERT_EQ(issue(cmd::nextType), CommandOutcome::done);
  ASSERT_EQ(names(), (std::vector<std::string>{"m0.wld", "m2.wld"}));
  // Removing a module also queues a texture change.
  EXPECT_TRUE(model.status.pending.has(Change::textures));

  EXPECT_EQ(issue(cmd::undoEdit), CommandOutcome::done);
  EXPECT_EQ(names(), (std::vector<std::string>{"m0.wld", "m1.wld", "m2.wld"}));
  // The restored m2 must keep its two instances, not just its name.
  EXPECT_EQ(model.document().module[2].instances.size(), 2u);
  EXPECT_EQ(current(), (std::array{0, 0, -1, 4}));
}

TEST_F(SelectionCommands, GroupStepFindsTheFirstInstanceOfTheLastModuleHoldingTheGroup) {
  // Next from group 2 and previous from 4 both meet group 3, held by module 0 (instances 1, 2) and
  // module 2 (instances 2, 3); the expected current is module 2's instance 2, the first instance
  // of the last module holding it.
  for (int number : {cmd::nextGroup, cmd::previousGroup}) {
    SCOPED_TRACE(number);
    open(DocumentKind::asmfile, {3, 1, 4});
    groups(0, {7, 3, 3});
    groups(1, {7});
    groups(2, {7, 7, 3, 3});
    // Several instances picked: the group's instance takes their place.
    sel.selectedInstances = {{0, 0}, {1, 0}};
    sel.currentModule = -2;
    sel.currentGroup = static_cast<std::int16_t>(number == cmd::nextGroup ? 2 : 4);
    EXPECT_EQ(issue(number), CommandOutcome::done);
    EXPECT_EQ(current(), (std::array{2, 2, -1, 3}));
    EXPECT_TRUE(sel.selectedInstances.empty());
  }
}

TEST_F(SelectionCommands, GroupStepsTryGroupZeroOrTheLastGroupFirstWhenNoneIsBrowsed) {
  // With no group browsed, next tries group 0 first and finds it on module 1's only instance,
  // while previous tries 255 first, found on module 0's second instance; group 5 is never reached.
  const struct {
    int number;
    std::array<int, 4> expected;
  } cases[] = {
      {cmd::nextGroup, {1, 0, -1, 0}},
      {cmd::previousGroup, {0, 1, -1, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    open(DocumentKind::asmfile, {2, 1});
    groups(0, {5, 255});
    groups(1, {0});
    sel.currentGroup = -1;
    EXPECT_EQ(issue(c.number), CommandOutcome::done);
    EXPECT_EQ(current(), c.expected);
  }
}

// With nothing in any other browsed group, a step goes all the way round: group 0 is not among
// the browsed codes, and the current instance stays.
TEST_F(SelectionCommands, GroupStepsComeBackToTheStartWhenNoOtherGroupIsInUse) {
  for (int number : {cmd::nextGroup, cmd::previousGroup}) {
    SCOPED_TRACE(number);
    open(DocumentKind::asmfile, {2, 1});
    // Group 1 sits on module 0's first instance and module 1's only one; coming round to group 1,
    // the step picks module 1, the last module holding it, which is where it began.
    groups(0, {1, 0});
    groups(1, {1});
    select(1, 0);
    sel.currentGroup = 1;
    EXPECT_EQ(issue(number), CommandOutcome::done);
    EXPECT_EQ(current(), (std::array{1, 0, -1, 1}));
  }
}

// Without any instance the search must still end: where it started, or at 1 for a start of 0.
TEST_F(SelectionCommands, GroupStepsEndWhenNoInstanceExists) {
  const struct {
    int start, number, expected;
  } cases[] = {
      {-1, cmd::nextGroup, -1},         {-1, cmd::previousGroup, -1}, {1000, cmd::nextGroup, 1000},
      {1000, cmd::previousGroup, 1000}, {0, cmd::nextGroup, 1},       {0, cmd::previousGroup, 1},
  };
  // A city with two empty modules, so no instance holds any group code.
  open(DocumentKind::ctyfile, {0, 0});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    sel.currentGroup = static_cast<std::int16_t>(c.start);
    EXPECT_EQ(issue(c.number), CommandOutcome::done);
    EXPECT_EQ(sel.currentGroup, c.expected);
  }
}

TEST_F(SelectionCommands, SelectAllTakesEveryPolygonOfAMesh) {
  // A mesh document is set up by hand instead of through open(): one module and the wldfile kind.
  testing::arranged(model).kind = DocumentKind::wldfile;
  testing::arranged(model).documentPath = "meshes\\hull.wld";
  testing::arranged(model).wldfiles = 1;
  polygons(0, 4);
  // From nothing current, Select All makes module 0, instance 0 current with polygon -2 and lists
  // all four polygons in order.
  select(-1, -1, 2);
  EXPECT_EQ(issue(cmd::selectAll), CommandOutcome::done);
  EXPECT_EQ(current(), (std::array{0, 0, -2, -1}));
  EXPECT_EQ(sel.selectedPolygons, (std::vector<std::uint32_t>{0, 1, 2, 3}));
  EXPECT_TRUE(sel.selectedInstances.empty());

  clearDocument(model);
  EXPECT_EQ(issue(cmd::selectAll), CommandOutcome::greyed);
}

TEST_F(SelectionCommands, SelectAllTakesEveryInstanceOfAnAssemblyOrCityButTheGrid) {
  // Four modules holding 2, 0, 1 and 1 instances: an assembly takes every instance, a city all but
  // the last module's, the grid, and the empty module 1 adds nothing.
  const struct {
    DocumentKind kind;
    Pairs expected;
  } cases[] = {
      {DocumentKind::asmfile, {{0, 0}, {0, 1}, {2, 0}, {3, 0}}},
      {DocumentKind::ctyfile, {{0, 0}, {0, 1}, {2, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    open(c.kind, {2, 0, 1, 1});
    polygons(0, 3);
    // A prior polygon multi-selection is set so the test shows selecting instances empties it.
    select(0, 0, -2);
    sel.selectedPolygons = {1, 2};
    EXPECT_EQ(issue(cmd::selectAll), CommandOutcome::done);
    EXPECT_EQ(selected(), c.expected);
    EXPECT_EQ(current(), (std::array{-2, -2, -1, -1}));
    EXPECT_TRUE(sel.selectedPolygons.empty());
  }
}

// The texel view shows one module: Select All takes its polygons there, and Invert does nothing.
TEST_F(SelectionCommands, InTheTexelViewSelectAllTakesPolygonsAndInvertIsRefused) {
  open(DocumentKind::asmfile, {1, 2});
  polygons(1, 3);
  select(1, 1);
  model.settings.view.texelView = true;
  // Refused, and the current values must be untouched afterwards.
  EXPECT_EQ(issue(cmd::invertSelection), CommandOutcome::refused);
  EXPECT_EQ(current(), (std::array{1, 1, -1, -1}));
  // Select All takes the polygons of the current module, module 1, and keeps its instance current.
  EXPECT_EQ(issue(cmd::selectAll), CommandOutcome::done);
  EXPECT_EQ(current(), (std::array{1, 1, -2, -1}));
  EXPECT_EQ(sel.selectedPolygons, (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST_F(SelectionCommands, InvertSelectsWhatWasNotSelectedAndSkipsTheGrid) {
  // Module 2 is the city's grid, so only module 0's two instances and module 1's one can be
  // selected; with none listed, the first inversion takes all three.
  open(DocumentKind::ctyfile, {2, 1, 1});
  polygons(0, 2);
  select(0, 0, 1);  // the current instance is not a selected one
  EXPECT_EQ(issue(cmd::invertSelection), CommandOutcome::done);
  EXPECT_EQ(selected(), (Pairs{{0, 0}, {0, 1}, {1, 0}}));
  EXPECT_EQ(current(), (std::array{-2, -2, -1, -1}));

  sel.selectedInstances = {{0, 1}};
  EXPECT_EQ(issue(cmd::invertSelection), CommandOutcome::done);
  EXPECT_EQ(selected(), (Pairs{{0, 0}, {1, 0}}));

  // Inverting a full list leaves it empty while module and instance stay at -2.
  sel.selectedInstances = {{0, 0}, {0, 1}, {1, 0}};
  EXPECT_EQ(issue(cmd::invertSelection), CommandOutcome::done);
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(current(), (std::array{-2, -2, -1, -1}));

  clearDocument(model);
  testing::arranged(model).wldfiles = 1;  // a mesh
  EXPECT_EQ(issue(cmd::invertSelection), CommandOutcome::refused);
}

TEST_F(SelectionCommands, InstanceExpansionsSelectByModuleTypeAndGroup) {
  const struct {
    int number;
    Pairs expected;
    int group;
  } cases[] = {
      {cmd::expandModuleSelection, {{0, 0}, {0, 1}}, -1},
      {cmd::expandInstanceSelection, {{0, 1}, {1, 0}, {2, 1}}, -1},  // type 9
      {cmd::expandGroupSelection, {{0, 1}, {1, 0}, {2, 0}}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    open(DocumentKind::asmfile, {2, 1, 2});
    // Module 0 gets (4,2) and (9,5), module 1 (9,5), module 2 (4,5) and (9,2); the current
    // instance 0,1 is type 9 in group 5, so the type expansion takes every type 9 and the group
    // expansion every group 5, which it also browses.
    const std::array<std::pair<int, int>, 5> typeAndGroup{{{4, 2}, {9, 5}, {9, 5}, {4, 5}, {9, 2}}};
    int k = 0;
    for (int m = 0; m < 3; ++m) {
      for (Instance& instance : testing::arranged(model).module[m].instances) {
        instance.type = static_cast<std::uint8_t>(typeAndGroup[k].first);
        instance.group = static_cast<std::int16_t>(typeAndGroup[k++].second);
      }
    }
    select(0, 1);
    EXPECT_EQ(issue(c.number), CommandOutcome::done);
    EXPECT_EQ(selected(), c.expected);
    // Every expansion leaves module -2 and instance -1, and only the group expansion sets the
    // current group.
    EXPECT_EQ(current(), (std::array{-2, -1, -1, c.group}));
  }
}

TEST_F(SelectionCommands, ExpansionEdgesModuleWithoutInstancesAndInstanceWithoutGroup) {
  open(DocumentKind::asmfile, {0, 1});
  select(0, -1);
  // Expanding a module with no instances still succeeds, giving an empty list with module -2.
  EXPECT_EQ(issue(cmd::expandModuleSelection), CommandOutcome::done);
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(current(), (std::array{-2, -1, -1, -1}));

  select(1, 0);  // group 0
  EXPECT_EQ(issue(cmd::expandGroupSelection), CommandOutcome::greyed);
}

TEST_F(SelectionCommands, SelectHalfPicksAboutHalfInAscendingOrder) {
  open(DocumentKind::asmfile, {1});
  polygons(0, 1000);
  std::vector<std::vector<std::uint32_t>> picks;
  // Run twice from the same state, and the two picks must differ, so the choice varies between
  // uses within the 350 to 650 bounds.
  for (int use = 0; use < 2; ++use) {
    select(0, 0, 3);
    EXPECT_EQ(issue(cmd::selectHalfPolygons), CommandOutcome::done);
    const auto& p = sel.selectedPolygons;
    EXPECT_EQ(sel.currentPolygon, -2);
    // adjacent_find with greater_equal finds any neighbouring pair that does not rise, so end()
    // means strictly ascending with no duplicates.
    EXPECT_TRUE(std::adjacent_find(p.begin(), p.end(), std::greater_equal<>()) == p.end())
        << "not strictly ascending";
    EXPECT_TRUE(p.empty() || p.back() < 1000);
    EXPECT_GE(p.size(), 350u);
    EXPECT_LE(p.size(), 650u);
    picks.push_back(p);
  }
  EXPECT_NE(picks[0], picks[1]);
}

// A selection naming a module, instance or polygon that does not exist is left as it is.
TEST_F(SelectionCommands, IndicesPastWhatExistsChangeNothing) {
  // Module 5 is past the two modules, instance 7 past module 0's two instances, and polygon 9 past
  // its three polygons.
  const struct {
    std::array<int, 3> selection;  // module, instance, polygon
    std::vector<int> refusing;
  } cases[] = {
      {{5, 0, -1},
       {cmd::nextPolygon, cmd::previousPolygon, cmd::expandPolygonSelection, cmd::nextInstance,
        cmd::previousInstance, cmd::nextType, cmd::previousType, cmd::expandModuleSelection,
        cmd::expandInstanceSelection, cmd::expandGroupSelection, cmd::selectHalfPolygons}},
      {{0, 7, -1},
       {cmd::nextInstance, cmd::previousInstance, cmd::expandInstanceSelection,
        cmd::expandGroupSelection}},
      {{0, 0, 9}, {cmd::nextPolygon, cmd::previousPolygon, cmd::expandPolygonSelection}},
  };
  for (const auto& c : cases) {
    for (int number : c.refusing) {
      SCOPED_TRACE(number);
      open(DocumentKind::asmfile, {2, 1});
      polygons(0, 3);
      select(c.selection[0], c.selection[1], c.selection[2]);
      const std::array<int, 4> before = current();
      // run must report false, and the selection, the module count and both lists must be as
      // before.
      EXPECT_FALSE(run(number));
      EXPECT_EQ(current(), before);
      EXPECT_EQ(model.document().wldfiles, 2);
      EXPECT_TRUE(sel.selectedPolygons.empty());
      EXPECT_TRUE(sel.selectedInstances.empty());
    }
  }
}

// Navigation starts the camera's glide to the new current instance only with auto centering on.
TEST_F(SelectionCommands, NavigationRecentresOnlyWithAutoCentering) {
  for (bool autoCentering : {false, true}) {
    for (int number : {cmd::nextInstance, cmd::nextType, cmd::nextGroup}) {
      SCOPED_TRACE(number);
      SCOPED_TRACE(autoCentering);
      open(DocumentKind::asmfile, {2, 1});
      groups(0, {3, 3});
      groups(1, {4});
      // Module 1's instance is placed at x 6 so a centre on it is told apart from the origin.
      testing::arranged(model).module[1].instances[0].location = {6, 0, 0};
      testing::arranged(model).module[1].scaleClass = 1;
      // Group 3 is browsed so the group step moves on to group 4, held only by module 1's
      // instance.
      sel.currentGroup = 3;
      model.settings.view.autoCentering = autoCentering;
      Camera& camera = editor.frame.camera;
      // transition starts at 1 and the centre at zero, so a started glide shows as transition 0
      // and a centre moved to positive x.
      camera.transition = 1;
      camera.groupCentre = {};
      EXPECT_EQ(issue(number), CommandOutcome::done);
      EXPECT_EQ(camera.transition, autoCentering ? 0.0f : 1.0f);
      // Next type and the group step land on module 1's instance, away from the origin.
      if (autoCentering && number != cmd::nextInstance) {
        EXPECT_GT(camera.groupCentre.x, 0);
      }
    }
  }
}

}  // namespace
}  // namespace tessarim
