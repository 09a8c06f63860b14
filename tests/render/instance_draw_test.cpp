/*
 * Tests instance drawing decisions without an editor. isInstanceVisible is checked against the
 * document kind, the extended motion view and the view switches. planInstance is checked for its
 * shading path, blend, pass parameters and highlights, and drawOrder for its item sequence. Each
 * case builds a Placed fixture holding a model, a frame and user settings. Of the calls shown,
 * only keepVisibleCurrent is checked to change the selection.
 */
#include "render/instance_draw.hpp"

#include <gtest/gtest.h>

#include "editor/frame.hpp"
#include "model/model.hpp"
#include "model/poses.hpp"
#include "render/user_settings.hpp"
#include "support/arranged.hpp"

namespace tessarim {
namespace {

// Bundles what planInstance needs. place sets wldfiles to 1, so a test that needs more modules
// must set the count after calling it, as BlendingByTypeAndPath does.
struct Placed {
  Model model;
  FrameState frame;
  UserSettings user;
  // Module 0 with one instance of the given group and type.
  Instance& place(int group, int type) {
    testing::arranged(model).wldfiles = 1;
    testing::arranged(model).module[0].instances.resize(1);
    Instance& t = testing::arranged(model).module[0].instances[0];
    t.group = static_cast<std::int16_t>(group);
    t.type = static_cast<std::uint8_t>(type);
    return t;
  }
  // Asks only about module 0, instance 0, the one place creates.
  bool visible() { return isInstanceVisible(model, 0, 0); }
  // The DrawContext leaves its later fields at their defaults: no sorted keys, and the default
  // third flag.
  InstanceDrawPlan plan() { return planInstance(model, DrawContext{frame, user}, 0, 0); }
};

TEST(Visibility, AssemblyGroupsFollowTheExtendedViewAndTheDisplaySelections) {
  struct Case {
    int group, type;
    bool extended, visible;
  } cases[] = {
      {0, 0, false, true},    {996, 0, false, true},  {999, 0, false, true}, {1000, 0, true, true},
      {998, 0, false, false}, {998, 0, true, true},   {3, 0, true, true},    {3, 0, false, false},
      {4, 0, false, true},    {4, 0, true, false},    {750, 0, false, true}, {997, 0, false, true},
      {300, 0, false, true},  {301, 0, false, false},  // 300: the pants slot's start code
      {0, 54, false, false},  {0, 54, true, true},
  };
  for (const Case& c : cases) {
    // A fresh fixture per case keeps view settings from carrying over between rows.
    Placed p;
    testing::arranged(p.model).kind = DocumentKind::asmfile;
    p.model.motion.extended = c.extended;
    p.place(c.group, c.type);
    EXPECT_EQ(p.visible(), c.visible)
        << "group " << c.group << " type " << c.type << " extended " << c.extended;
  }
}

TEST(Visibility, ViewSwitchesHideAndOnlyTheDeselectFlagDeselects) {
  Placed p;
  testing::arranged(p.model).kind = DocumentKind::asmfile;
  Instance& t = p.place(0, 24);
  p.model.selection.currentModule = 0;
  p.model.selection.currentInstance = 0;
  EXPECT_TRUE(p.visible());
  p.model.settings.view.exteriorPlates = false;
  EXPECT_FALSE(p.visible());
  EXPECT_EQ(p.model.selection.currentInstance, 0);  // drawing never changes the selection
  // Hiding through a view switch leaves the selection alone. keepVisibleCurrent returns false and
  // clears module and instance to -1 when the current instance is hidden.
  EXPECT_FALSE(keepVisibleCurrent(p.model, 0, 0));
  EXPECT_EQ(p.model.selection.currentModule, -1);
  EXPECT_EQ(p.model.selection.currentInstance, -1);

  p.model.settings.view.exteriorPlates = true;
  p.model.settings.view.otherDestructable = false;
  EXPECT_FALSE(p.visible());
  // Type 25 stays visible with otherDestructable off, while type 24 does not.
  t.type = 25;
  EXPECT_TRUE(p.visible());

  p.model.settings.view.previewExport = true;  // only group 996
  EXPECT_FALSE(p.visible());
  t.group = 996;
  EXPECT_TRUE(p.visible());

  p.model.settings.view.previewExport = false;
  p.model.settings.view.systemsShowOnly = true;  // ordinary modules hide
  EXPECT_FALSE(p.visible());
  // A module with componentType 3 shows under systemsShowOnly only once systemShown[3] is set.
  testing::arranged(p.model).module[0].componentType = 3;
  EXPECT_FALSE(p.visible());  // its system is not shown
  p.model.settings.view.systemShown[3] = true;
  EXPECT_TRUE(p.visible());
}

TEST(Visibility, LongTrousersHideTheThighs) {
  Placed p;
  p.place(0, 109);
  EXPECT_TRUE(p.visible());
  // Type 109 is visible by default and hidden once the pants slot is set to 320.
  p.model.settings.view.peopleDisplay[pantsSlot] = 320;
  EXPECT_FALSE(p.visible());
}

TEST(InstancePlan, ThePathFollowsDocumentTypeGroupAndFamily) {
  struct Case {
    bool city;
    int module, group, type;
    bool newFamily;
    ShadingPath path;
  } cases[] = {
      {true, 0, 0, 0, false, ShadingPath::cityBuilding},
      {true, 1, 0, 0, false, ShadingPath::terrain},
      {false, 0, 0, 45, false, ShadingPath::scrolling},
      {false, 0, 0, 105, false, ShadingPath::people},
      {false, 0, 501, 105, false, ShadingPath::standard},
      {false, 0, 160, 0, false, ShadingPath::ageBlend},
      {false, 0, 0, 0, true, ShadingPath::vehicle},
      {false, 0, 0, 0, false, ShadingPath::standard},
  };
  for (const Case& c : cases) {
    Placed p;
    testing::arranged(p.model).kind = c.city ? DocumentKind::ctyfile : DocumentKind::wldfile;
    testing::arranged(p.model).wldfiles = 2;
    // Both modules get the same instance, so in a city only the module index separates building
    // from terrain.
    for (int m = 0; m < 2; ++m) {
      testing::arranged(p.model).module[m].instances.resize(1);
      testing::arranged(p.model).module[m].instances[0].group = static_cast<std::int16_t>(c.group);
      testing::arranged(p.model).module[m].instances[0].type = static_cast<std::uint8_t>(c.type);
      testing::arranged(p.model).module[m].newScaleFamily = c.newFamily;
    }
    // Set for every case, so it is not what tells the cases apart.
    p.model.settings.view.textureAllBuildings = true;
    EXPECT_EQ(planInstance(p.model, DrawContext{p.frame, p.user}, c.module, 0).path, c.path)
        << "case type " << c.type << " group " << c.group;
  }
  // Without the vehicle program, the new scale family draws on the main program.
  Placed p;
  p.place(0, 0);
  testing::arranged(p.model).module[0].newScaleFamily = 1;
  // The third DrawContext field set to false makes the new scale family fall back to the standard
  // path.
  EXPECT_EQ(planInstance(p.model, DrawContext{p.frame, p.user, false}, 0, 0).path,
            ShadingPath::standard);
}

TEST(InstancePlan, StandardPassParametersAndBlendStates) {
  Placed p;
  testing::arranged(p.model).kind = DocumentKind::asmfile;
  Instance& t = p.place(0, 5);
  // Bits for the text and light maps are set as loaded for module 0.
  p.frame.mapsLoaded[0] = 1 << textfile | 1 << lightfile;
  p.frame.flicker = true;
  p.frame.sceneExtent = 2;
  p.frame.sliders.fog = 0.5f;
  InstanceDrawPlan plan = p.plan();
  EXPECT_EQ(plan.blend, Blend::alpha);
  EXPECT_EQ(plan.main.pass, 4);
  EXPECT_EQ(plan.main.clouduv, (Float4{1, 1, 0.9f, 5}));
  EXPECT_EQ(plan.main.ambient,
            (Float4{0, 0, 0, 16}));  // sliders off: no ambient; fog end (1 - 0.5) x 16 x 2

  p.model.settings.view.lightingSliders = true;
  p.frame.ambient = 0.5f;
  // Red 0xFF gives 1 × ambient 0.5 = 0.5; green 0x80 gives 0.5 × 128 / 255.
  p.user.sunlightColor = 0xFF8000;
  t.type = 51;
  plan = p.plan();
  EXPECT_EQ(plan.blend, Blend::additive);
  // Type 51 blends additively and also draws with depthAlways set.
  EXPECT_TRUE(plan.depthAlways);
  EXPECT_NEAR(plan.main.ambient[0], 0.5f, 1e-6);
  EXPECT_NEAR(plan.main.ambient[1], 0.5f * 128 / 255, 1e-6);

  t.type = 250;
  EXPECT_FALSE(p.plan().cull);
  t.type = 59;  // the light map blinks on in the second half of every two seconds
  // At 1.5 s the clock is in the second half of its two-second period, so the light map is on; at
  // 2.5 s it is in the first half, so it is off.
  p.frame.clockSeconds = 1.5;
  EXPECT_EQ(p.plan().main.clouduv[1], 1);
  p.frame.clockSeconds = 2.5;
  EXPECT_EQ(p.plan().main.clouduv[1], 0);
}

TEST(InstancePlan, BlendingByTypeAndPath) {
  struct Case {
    bool city, newFamily;
    int type;
    Blend blend;
  } cases[] = {
      {false, false, 0, Blend::none},      {false, false, 3, Blend::alpha},
      {false, false, 57, Blend::alpha},    {false, false, 205, Blend::alpha},
      {false, false, 206, Blend::none},    {false, false, 116, Blend::alpha},
      {false, false, 51, Blend::additive}, {true, false, 0, Blend::alpha},
      {true, false, 51, Blend::additive},  {false, true, 0, Blend::alpha},
      {false, true, 251, Blend::additive},
  };
  // In a city or the new family, type 0 switches from no blending to alpha, while type 51 stays
  // additive everywhere.
  for (const Case& c : cases) {
    Placed p;
    testing::arranged(p.model).kind = c.city ? DocumentKind::ctyfile : DocumentKind::asmfile;
    p.place(0, c.type);
    testing::arranged(p.model).wldfiles = 2;  // a city's buildings are all but its last module
    testing::arranged(p.model).module[0].newScaleFamily = c.newFamily;
    EXPECT_EQ(p.plan().blend, c.blend)
        << "type " << c.type << (c.city ? " in a city" : "") << (c.newFamily ? " new family" : "");
  }
}

TEST(InstancePlan, HighlightsFollowTheSelection) {
  Placed p;
  testing::arranged(p.model).kind = DocumentKind::asmfile;
  p.place(0, 0);
  testing::arranged(p.model).module[0].polygons.resize(3);
  Selection& s = p.model.selection;
  EXPECT_FALSE(p.plan().highlighted);
  s.currentModule = 0;
  s.currentInstance = 0;
  // With the current instance set and no polygon chosen, the whole instance is highlighted.
  EXPECT_TRUE(p.plan().highlightWhole);
  s.currentPolygon = 2;
  EXPECT_EQ(p.plan().highlightPolygons, std::vector<int>{2});
  // A currentPolygon of -2 makes the plan highlight the selectedPolygons list instead of one
  // polygon.
  s.currentPolygon = -2;
  s.selectedPolygons = {0, 1};
  EXPECT_EQ(p.plan().highlightPolygons, (std::vector<int>{0, 1}));
  p.model.settings.view.wireframes = true;
  const InstanceDrawPlan plan = p.plan();
  // Wireframe view turns the highlight into a pulsing wireframe, drawn wireframe only.
  EXPECT_TRUE(plan.wireframeOnly && plan.pulseWireframe);
  EXPECT_EQ(pulseColour(0.75f), (Float4{0.5f, 0.25f, 0.25f, 1}));
}

TEST(InstancePlan, ListedInstancesAreHighlightedWithOrWithoutTheSortedKeys) {
  Placed p;
  testing::arranged(p.model).kind = DocumentKind::asmfile;
  testing::arranged(p.model).wldfiles = 3;
  for (int m = 0; m < 3; ++m) testing::arranged(p.model).module[m].instances.resize(300);
  Selection& s = p.model.selection;
  s.currentModule = s.currentInstance = -2;
  // Pairs of module and instance, listed out of order and with two from module 0.
  s.selectedInstances = {{2, 299}, {0, 5}, {1, 0}, {0, 256}};
  std::vector<std::uint32_t> keys;
  sortedSelection(s, keys);
  // Only the sorted context carries the keys, yet both contexts must agree on all 900 instances.
  const DrawContext sorted{p.frame, p.user, true, &keys}, plain{p.frame, p.user};
  for (int m = 0; m < 3; ++m) {
    for (int i = 0; i < 300; ++i) {
      const bool listed =
          (m == 2 && i == 299) || (m == 0 && (i == 5 || i == 256)) || (m == 1 && i == 0);
      EXPECT_EQ(planInstance(p.model, sorted, m, i).highlightWhole, listed) << m << ' ' << i;
      EXPECT_EQ(planInstance(p.model, plain, m, i).highlightWhole, listed) << m << ' ' << i;
    }
  }
}

TEST(InstancePlan, ACityTexturesOnlyTheBrowsedBuilding) {
  Placed p;
  testing::arranged(p.model).kind = DocumentKind::ctyfile;
  testing::arranged(p.model).wldfiles = 2;
  testing::arranged(p.model).module[0].instances.resize(2);
  testing::arranged(p.model).module[0].instances[0].group = 4;
  testing::arranged(p.model).module[0].instances[1].group = 5;
  p.model.selection.currentGroup = 5;
  p.frame.mapsLoaded[0] = 1 << textfile;
  const DrawContext context{p.frame, p.user};
  // In a city, only the instance whose group equals currentGroup is textured.
  EXPECT_FALSE(planInstance(p.model, context, 0, 0).textured);
  EXPECT_TRUE(planInstance(p.model, context, 0, 1).textured);
}

TEST(DrawOrder, SortedByKeyWithGlassPushedBack) {
  Model model;
  testing::arranged(model).wldfiles = 3;
  testing::arranged(model).module[0].sortKey = 7;
  testing::arranged(model).module[1].sortKey = 2;
  testing::arranged(model).module[2].newScaleFamily = 1;
  for (int m = 0; m < 3; ++m) {
    testing::arranged(model).module[m].polygons.resize(1);
    testing::arranged(model).module[m].instances.resize(1);
  }
  testing::arranged(model).module[2].instances.resize(3);
  testing::arranged(model).module[2].instances[0].type = 3;   // glass: eye distance + 3 x extent
  testing::arranged(model).module[2].instances[1].type = 27;  // glow: never in the scene pass
  Poses poses;
  // fit sizes the pose arrays to the document, so eye distances can then be set per instance.
  poses.fit(model.document());
  poses.modules[2][0].eyeDistance = 1;
  poses.modules[2][2].eyeDistance = 5;
  std::vector<DrawItem> order;
  // The last argument is the extent: glass instance 0 keys at 1 + 3 × 2 = 7, and the glow instance
  // is left out. The four items are modules 0 and 1 and instances 0 and 2 of module 2.
  drawOrder(model, poses, 2, order);
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0].module, 0);  // unsorted: module by module
  model.settings.view.sortDrawingOrder = true;
  drawOrder(model, poses, 2, order);
  std::vector<float> keys;
  for (const DrawItem& item : order) keys.push_back(item.key);
  // Sorting puts module 1 (key 2), instance 2 (eye distance 5), then the two items keyed 7.
  EXPECT_EQ(keys, (std::vector<float>{2, 5, 7, 7}));
}

}  // namespace
}  // namespace tessarim
