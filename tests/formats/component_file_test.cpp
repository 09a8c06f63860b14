/*
 * Checks the component file that goes with an assembly: its path, the exact version 1.06 text
 * formatComponents writes, and how parseComponents reads 1.06 and the older 1.04 and 1.05. It also
 * checks how reads and saves through a session report problems. fillSample builds one model that
 * is both writer input and the expected parse result, and sampleText is its written form with
 * carriage returns removed. parse gathers every parser output into a Parsed: lists, modified flag,
 * read report and ends-early detail. Cut tests read every prefix and require either one cut-short
 * notice or a result that writes back to the same bytes. Save tests require the assembly and its
 * component file to be written together.
 */
#include "formats/component_file.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <system_error>

#include "formats/assembly.hpp"
#include "formats/guid_text.hpp"
#include "model/read_report.hpp"
#include "support/arranged.hpp"
#include "support/reading.hpp"
#include "support/temp_repo.hpp"

namespace tessarim {
namespace {

using testing::ScriptedUi;
using testing::TempRepo;

// value() unwraps the parse result, so every GUID constant below must be well formed.
Guid guid(std::string_view text) {
  TextScanner in{text};
  return readGuid(in).value();
}

// One text per GUID, so a test can break exactly one of them.
constexpr const char* connectorGuid = "0000C001-0001-0002-0304-05060708090A";
constexpr const char* connectorDependency = "0000D001-0001-0002-0304-05060708090A";
constexpr const char* pumpGuid = "0000A001-0001-0002-0304-05060708090A";
constexpr const char* pumpAttachment = "0000B001-0001-0002-0304-05060708090A";
// The loop of the pump's second dependency. The last one is broken in the malformed-GUID test to
// reach the most deeply nested message.
constexpr const char* loopGuids[] = {"00001001-0001-0002-0304-05060708090A",
                                     "00001002-0001-0002-0304-05060708090A",
                                     "00001003-0001-0002-0304-05060708090A"};
constexpr const char* orphanGuid = "0000A002-0001-0002-0304-05060708090A";
constexpr const char* orphanAttachment = "0000B002-0001-0002-0304-05060708090A";

// A component module with one placed instance, a connector, the component of that instance and
// a component whose instance is not loaded.
void fillSample(Model& model) {
  // Slot 0 holds an instance with a null GUID and no component. Slot 1 is the pump module, whose
  // only instance carries pumpGuid.
  testing::arranged(model).wldfiles = 2;
  testing::arranged(model).module[0].filename = "hull.wld";
  testing::arranged(model).module[0].instances.push_back(Instance{});
  Module& pump = testing::arranged(model).module[1];
  pump.filename = "pump.wld";
  // kind, componentType, the instance's location and these numbers are written into a component's
  // record from the module whose instance has the component's GUID. That gives 2 ,3 ,1.500000
  // ,-2.000000 ,0.250000 ,100.000000 in the expected text.
  pump.componentType = 3;
  pump.component.kind = 2;
  pump.component.serviceLife = 100;
  pump.component.cycleHit = 5;
  pump.component.hitPointsPhysical = 10;
  pump.component.hitPointsEnergy = 20;
  pump.component.weight = 1;
  pump.component.cost = 2;
  pump.component.pickup = 3;
  pump.component.dropout = 4;
  pump.component.maxPressure = 5;
  pump.component.loadDraw = 6;
  pump.component.minTemperature = 7;
  pump.component.maxTemperature = 8;
  pump.component.maxCapacity = 9;
  pump.component.make = "Acme";
  pump.component.descriptor = "Fuel pump";
  Instance at;
  at.guid = guid(pumpGuid);
  at.location = {1.5f, -2, 0.25f};
  pump.instances.push_back(at);

  // The connector's fields appear in the written line in declaration order.
  Connector c;
  c.guid = guid(connectorGuid);
  c.dependency = guid(connectorDependency);
  c.farEnd = {1.5f, 2, -3.25f};
  c.nearEnd = {4, 5, 6};
  c.system = 7;
  c.values = {0.1f, 0.2f, 0.3f, 0.4f};
  c.value = 9;
  testing::arranged(model).connectors = {c};

  Component k;
  k.guid = guid(pumpGuid);
  k.attachment = guid(pumpAttachment);
  k.name = "Pump, aft, port";
  k.setState = 0.5f;
  k.values = {1, 2, 3, 4, 5, 6, 7};
  k.value = 11;
  // The first dependency has no loop and is written as 0 ,5 ,4 ,1, meaning loop length, second,
  // first, flag. The second has only a three-GUID loop, so its unset first and second appear as -1
  // and its flag as 0.
  k.dependencies.resize(2);
  k.dependencies[0].first = 4;
  k.dependencies[0].second = 5;
  k.dependencies[0].flag = 1;
  for (const char* g : loopGuids) k.dependencies[1].loop.push_back(guid(g));
  // The orphan has GUIDs only. No loaded instance has its GUID, so its copied line is zeros and
  // its three text lines read unused.
  Component orphan;
  orphan.guid = guid(orphanGuid);
  orphan.attachment = guid(orphanAttachment);
  testing::arranged(model).components = {k, orphan};
}

// The sample as a text-mode read gives it.
std::string sampleText() {
  Model model;
  fillSample(model);
  std::string text = formatComponents(model);
  // formatComponents ends lines with \r\n; erasing every \r leaves \n endings, so offsets used in
  // the tests count one byte per line end.
  std::erase(text, '\r');
  return text;
}

// The outputs start empty and false, so a refused file can be checked to leave them that way.
struct Parsed {
  ComponentParseResult result;
  std::vector<Connector> connectors;
  std::vector<Component> components;
  bool modified = false;
  KeptReadReport report;
  // Stays empty when the whole file was read; otherwise it receives a detail beginning with ends
  // early:.
  std::string endsEarly;
};

// Tug.cmp is the name the parser puts in its notices, matching cutShort's default path.
std::unique_ptr<Parsed> parse(std::string_view text) {
  auto p = std::make_unique<Parsed>();
  p->result = parseComponents(text, p->connectors, p->components, p->modified, p->report, "Tug.cmp",
                              &p->endsEarly);
  return p;
}

// The message a file that ends early is reported with.
std::string cutShort(std::string_view detail, std::string_view path = "Tug.cmp") {
  // For example, the detail ends early: 1 of 2 components with the default path gives This file
  // ends early: 1 of 2 components...\n\nTug.cmp\n\nOnly what it holds was read.
  return "This file " + std::string{detail} + "...\n\n" + std::string{path} +
         "\n\nOnly what it holds was read.";
}

TEST(ComponentFile, PathReplacesTheAssemblyExtension) {
  // The extension is replaced whatever its case, and the folder part and its backslash are kept.
  EXPECT_EQ(componentPath("ships\\Tug.ASM"), "ships\\Tug.cmp");
  EXPECT_EQ(componentPath("a.asm"), "a.cmp");
}

// The record layout runs as follows: version, then connector count and lines, then component
// count. Each component has its copied line, three text lines, a GUID line ending in the name, a
// value line, and a dependency count with lines. The separators vary, for example 3.000000,
// 4.000000 with no space before the comma, and the expected text fixes each one.
TEST(ComponentFile, WritesVersion106ByteForByte) {
  Model model;
  fillSample(model);
  const std::string zeros = "0.000000 ,";
  EXPECT_EQ(
      formatComponents(model),
      " 1.06 ,\r\n"
      " 1 ,\r\n"
      "0000C001-0001-0002-0304-05060708090A ,0000D001-0001-0002-0304-05060708090A ,"
      "1.500000 ,2.000000 ,-3.250000 ,4.000000 ,5.000000 ,6.000000 ,7 ,"
      "0.100000 ,0.200000 ,0.300000 ,0.400000 ,9 ,\r\n"
      " 2 ,\r\n"
      "2 ,3 ,1.500000 ,-2.000000 ,0.250000 ,100.000000, 5.000000, 10, 20 ,1.000000 ,2.000000 ,"
      "3.000000 ,4.000000 ,5.000000 ,6.000000 ,7.000000 ,8.000000 ,9.000000 ,\r\n"
      "Acme\r\nunused\r\nFuel pump\r\n"
      "0000A001-0001-0002-0304-05060708090A ,0000B001-0001-0002-0304-05060708090A ,"
      "Pump, aft, port\r\n"
      "0.500000 ,1.000000 ,2.000000 ,3.000000, 4.000000, 5.000000, 6.000000, 7.000000 ,11 ,\r\n"
      "  2 ,\r\n"
      "   0 ,5 ,4 ,1 ,\r\n"
      "   3 ,-1 ,-1 ,0 ,\r\n"
      "    00001001-0001-0002-0304-05060708090A ,\r\n"
      "    00001002-0001-0002-0304-05060708090A ,\r\n"
      "    00001003-0001-0002-0304-05060708090A ,\r\n"
      // The orphan's instance is not loaded: zeros for everything copied from it.
      "0 ,0 ,0.000000 ,0.000000 ,0.000000 ,0.000000, 0.000000, 0, 0 ," +
          zeros + zeros + zeros + zeros + zeros + zeros + zeros + zeros + zeros +
          "\r\n"
          "unused\r\nunused\r\nunused\r\n"
          "0000A002-0001-0002-0304-05060708090A ,0000B002-0001-0002-0304-05060708090A ,\r\n"
          "0.000000 ,0.000000 ,0.000000 ,0.000000, 0.000000, 0.000000, 0.000000, 0.000000 ,"
          "0 ,\r\n"
          "  0 ,\r\n");
}

// Parsing the written sample must give back fillSample's connectors and components, with no notice
// and no modification.
TEST(ComponentFile, ReadsEveryFieldOfVersion106) {
  auto p = parse(sampleText());
  ASSERT_EQ(p->result, ComponentParseResult::ok);
  EXPECT_TRUE(p->report.notices.empty());
  EXPECT_FALSE(p->modified);

  Model expected;
  fillSample(expected);
  ASSERT_EQ(p->connectors.size(), 1u);
  const Connector& c = p->connectors[0];
  EXPECT_EQ(c.guid, expected.document().connectors[0].guid);
  EXPECT_EQ(c.dependency, expected.document().connectors[0].dependency);
  EXPECT_EQ(c.farEnd, expected.document().connectors[0].farEnd);
  EXPECT_EQ(c.nearEnd, expected.document().connectors[0].nearEnd);
  EXPECT_EQ(c.system, 7);
  EXPECT_EQ(c.values, expected.document().connectors[0].values);
  EXPECT_EQ(c.value, 9);

  ASSERT_EQ(p->components.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const Component& k = p->components[i];
    const Component& e = expected.document().components[i];
    EXPECT_EQ(k.guid, e.guid);
    EXPECT_EQ(k.attachment, e.attachment);
    EXPECT_EQ(k.name, e.name);  // commas kept; the orphan's empty line gives an empty name
    EXPECT_EQ(k.setState, e.setState);
    EXPECT_EQ(k.values, e.values);
    EXPECT_EQ(k.value, e.value);
    ASSERT_EQ(k.dependencies.size(), e.dependencies.size());
    for (std::size_t j = 0; j < k.dependencies.size(); ++j) {
      EXPECT_EQ(k.dependencies[j].first, e.dependencies[j].first);
      EXPECT_EQ(k.dependencies[j].second, e.dependencies[j].second);
      EXPECT_EQ(k.dependencies[j].flag, e.dependencies[j].flag);
      EXPECT_EQ(k.dependencies[j].loop, e.dependencies[j].loop);
    }
  }
}

// The values parseComponents must produce from versionText for one version, including whether it
// marks the data modified.
struct VersionCase {
  const char* version;
  std::array<float, 3> farEnd;
  std::array<float, 3> nearEnd;
  std::array<float, 4> connectorValues;
  std::array<float, 7> componentValues;
  bool modified;
};

// One connector and one component in the layout of the given version: 1.04 lacks the second
// connector value, the fourth component value and three numbers of the skipped copy line.
std::string versionText(std::string_view version) {
  // Only 1.04 changes the layout here. 1.05 and 1.06 share one text and differ in how the reader
  // scales the end points.
  const bool v104 = version == "1.04";
  std::string t = std::string{" "} + std::string{version} + " ,\n 1 ,\n" + connectorGuid + " ," +
                  connectorDependency + " ,1000.000000 ,-2000.000000 ,500.000000 ,250.000000 ," +
                  "0.000000 ,-125.000000 ,7 ," +
                  (v104 ? "0.1 ,0.3 ,0.4 ," : "0.1 ,0.2 ,0.3 ,0.4 ,") + "9 ,\n 1 ,\n" +
                  "2 ,3 ,1 ,2 ,3 ,100, 5, 10, 20 ,1 ,2 ,3 ,4 ,5 ,6 ," + (v104 ? "" : "7 ,8 ,9 ,") +
                  "\nAcme\nunused\nFuel pump\n" + pumpGuid + " ," + pumpAttachment + " ,Pump\n" +
                  (v104 ? "0.5 ,1 ,2 ,3, 5, 6, 7 ,11 ,\n" : "0.5 ,1 ,2 ,3, 4, 5, 6, 7 ,11 ,\n") +
                  "  1 ,\n   0 ,5 ,4 ,1 ,\n";
  return t;
}

// 1.04's missing values read as 0: the connector's second value and the component's fourth. For
// 1.05 the end points are divided by 1000, so 1000 becomes 1 and -125 becomes -0.125, and the data
// is marked modified.
TEST(ComponentFile, OlderVersionsUpgradeInMemory) {
  const VersionCase cases[] = {
      {"1.04",
       {1000, -2000, 500},
       {250, 0, -125},
       {0.1f, 0, 0.3f, 0.4f},
       {1, 2, 3, 0, 5, 6, 7},
       false},
      // 1.05 end points were a thousand times larger.
      {"1.05",
       {1, -2, 0.5f},
       {0.25f, 0, -0.125f},
       {0.1f, 0.2f, 0.3f, 0.4f},
       {1, 2, 3, 4, 5, 6, 7},
       true},
      {"1.06",
       {1000, -2000, 500},
       {250, 0, -125},
       {0.1f, 0.2f, 0.3f, 0.4f},
       {1, 2, 3, 4, 5, 6, 7},
       false},
  };
  // Each version is parsed separately; only the expected values differ from case to case.
  for (const VersionCase& t : cases) {
    SCOPED_TRACE(t.version);
    auto p = parse(versionText(t.version));
    ASSERT_EQ(p->result, ComponentParseResult::ok);
    EXPECT_TRUE(p->report.notices.empty());
    EXPECT_EQ(p->modified, t.modified);
    ASSERT_EQ(p->connectors.size(), 1u);
    EXPECT_EQ(p->connectors[0].farEnd, t.farEnd);
    EXPECT_EQ(p->connectors[0].nearEnd, t.nearEnd);
    EXPECT_EQ(p->connectors[0].system, 7);
    EXPECT_EQ(p->connectors[0].values, t.connectorValues);
    EXPECT_EQ(p->connectors[0].value, 9);
    ASSERT_EQ(p->components.size(), 1u);
    const Component& k = p->components[0];
    EXPECT_EQ(k.guid, guid(pumpGuid));
    EXPECT_EQ(k.name, "Pump");
    EXPECT_EQ(k.setState, 0.5f);
    EXPECT_EQ(k.values, t.componentValues);
    EXPECT_EQ(k.value, 11);
    ASSERT_EQ(k.dependencies.size(), 1u);
    EXPECT_EQ(k.dependencies[0].first, 4);
    EXPECT_EQ(k.dependencies[0].second, 5);
    EXPECT_EQ(k.dependencies[0].flag, 1);
  }
}

TEST(ComponentFile, UnsupportedVersionIsReportedAndReadsNothing) {
  // A number no float holds is no version either.
  for (const char* version : {"1.03", "1e99"}) {
    // replace(1, 4, ...) overwrites the 1.06 that follows the leading space.
    auto p = parse(sampleText().replace(1, 4, version));
    EXPECT_EQ(p->result, ComponentParseResult::unsupportedVersion);
    EXPECT_TRUE(p->connectors.empty());
    EXPECT_TRUE(p->components.empty());
    ASSERT_EQ(p->report.notices.size(), 1u);
    EXPECT_EQ(p->report.notices[0].text, "Component file version is not supported!");
    EXPECT_EQ(p->report.notices[0].caption, "Error!");
    EXPECT_EQ(p->report.notices[0].icon, MessageIcon::error);
  }
}

// Each case breaks one GUID and gives the message naming its field and index. Component 1 is the
// orphan, and component 0 dependency 1 loop 2 is the last loop GUID. Any one break refuses the
// whole file and leaves both lists empty.
TEST(ComponentFile, EveryMalformedGuidRefusesTheFile) {
  const struct {
    const char* broken;
    const char* message;
  } cases[] = {
      {connectorGuid, "Invalid GUID for connector: 0"},
      {connectorDependency, "Invalid GUID for connector dependency: 0"},
      {orphanGuid, "Invalid GUID for component: 1"},
      {pumpAttachment, "Invalid GUID for component attachment: 0"},
      {loopGuids[2], "Invalid GUID for component 0 dependency 1 loop: 2"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.message);
    std::string text = sampleText();
    // Overwriting the first 8 characters with NOTAGUID breaks exactly the one occurrence that find
    // locates.
    text.replace(text.find(t.broken), 8, "NOTAGUID");
    auto p = parse(text);
    EXPECT_EQ(p->result, ComponentParseResult::malformedGuid);
    EXPECT_TRUE(p->connectors.empty());
    EXPECT_TRUE(p->components.empty());
    ASSERT_EQ(p->report.notices.size(), 1u);
    EXPECT_EQ(p->report.notices[0].text, t.message);
    EXPECT_EQ(p->report.notices[0].caption, "Error!");
    EXPECT_EQ(p->report.notices[0].icon, MessageIcon::error);
  }
}

// The counts go up to 2147483647, the largest int, far beyond what the text holds. A negative
// count, as in the third case, reads as no records, and that file counts as whole. In the last two
// cases, a dependency count or loop count that is too large drops the whole component it sits in.
TEST(ComponentFile, HostileCountsNeitherHangNorAllocate) {
  const std::string component = std::string{"\nm\nm\nm\n"} + pumpGuid + " ," + pumpAttachment +
                                " ,Pump\n0.5 ,1 ,2 ,3, 4, 5, 6, 7 ,11 ,\n";
  // Counts the file cannot hold: it ends early, and the record it ends inside is not kept.
  const struct {
    std::string text;
    const char* endsEarly;  // "": whole
  } cases[] = {
      {" 1.06 ,\n 2147483647 ,\n", "ends early: 0 of 2147483647 connectors"},
      {" 1.06 ,\n 0 ,\n 2147483647 ,\n", "ends early: 0 of 2147483647 components"},
      {" 1.06 ,\n -5 ,\n -1 ,\n", ""},
      {" 1.06 ,\n 0 ,\n 1 ," + component + "  2147483647 ,\n", "ends early: 0 of 1 components"},
      {" 1.06 ,\n 0 ,\n 1 ," + component + "  1 ,\n   2147483647 ,-1 ,-1 ,0 ,\n",
       "ends early: 0 of 1 components"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.text);
    auto p = parse(t.text);
    EXPECT_EQ(p->result, ComponentParseResult::ok);
    EXPECT_EQ(p->endsEarly, t.endsEarly);
    EXPECT_TRUE(p->components.empty());
    std::vector<std::string> texts;
    for (const auto& notice : p->report.notices) texts.push_back(notice.text);
    EXPECT_EQ(texts, *t.endsEarly ? std::vector<std::string>{cutShort(t.endsEarly)}
                                  : std::vector<std::string>{});
    // Capacity below 4 across both lists shows the large counts were not used to reserve memory.
    EXPECT_LT(p->connectors.capacity() + p->components.capacity(), 4u);
  }
}

// Whatever the cut, the file is reported as ending early, or it reads as the whole file.
TEST(ComponentFile, EveryCutOfAFileIsReportedOrReadsWhole) {
  const auto model = std::make_unique<Model>();
  // Formats parsed lists through one model, so a prefix can be compared with the whole by its
  // written bytes.
  auto written = [&](const Parsed& p) {
    testing::arranged(*model).connectors = p.connectors;
    testing::arranged(*model).components = p.components;
    return formatComponents(*model);
  };
  const std::string text = sampleText();
  const std::string whole = written(*parse(text));
  // Every prefix shorter than the sample is read; the full text itself is the reference.
  for (std::size_t n = 0; n < text.size(); ++n) {
    SCOPED_TRACE(n);
    auto p = parse(std::string_view{text}.substr(0, n));
    // No prefix yields more components than the sample's two.
    EXPECT_LE(p->components.size(), 2u);
    if (n <= 1) {  // not a digit of a version
      EXPECT_EQ(p->result, ComponentParseResult::unsupportedVersion);
      continue;
    }
    ASSERT_EQ(p->result, ComponentParseResult::ok);
    if (!p->endsEarly.empty()) {
      ASSERT_EQ(p->endsEarly.rfind("ends early: ", 0), 0u) << p->endsEarly;
      ASSERT_EQ(p->report.notices.size(), 1u);
      EXPECT_EQ(p->report.notices[0].caption, "File cut short!");
      EXPECT_EQ(p->report.notices[0].text, cutShort(p->endsEarly));
    } else {
      // A prefix with no ends-early detail must write exactly what the whole file writes.
      ASSERT_EQ(written(*p), whole);
      ASSERT_TRUE(p->report.notices.empty());
    }
  }
}

// fillSample filled the lists first; reading with no Tug.cmp present still succeeds, empties both
// lists and shows nothing.
TEST(ComponentFileRead, MissingFileLeavesTheListsEmptyWithoutAMessage) {
  TempRepo repo;
  fillSample(repo.model);
  EXPECT_TRUE(testing::readComponentsInPlace(repo.session, "Tug.asm"));
  EXPECT_TRUE(repo.model.document().connectors.empty());
  EXPECT_TRUE(repo.model.document().components.empty());
  EXPECT_TRUE(repo.ui.boxes.empty());
}

// Only the malformed GUID makes the read return false. The 1.03 file is reported and still counts
// as read, and the boxes keep call order.
TEST(ComponentFileRead, OnlyAMalformedGuidRefusesTheDocument) {
  TempRepo repo;
  std::string broken = sampleText();
  broken.replace(broken.find(pumpGuid), 8, "NOTAGUID");
  repo.write("broken.cmp", broken);
  repo.write("old.cmp", " 1.03 ,\n 0 ,\n 0 ,\n");
  EXPECT_FALSE(testing::readComponentsInPlace(repo.session, "broken.asm"));
  EXPECT_TRUE(testing::readComponentsInPlace(repo.session, "old.asm"));
  ASSERT_EQ(repo.ui.boxes.size(), 2u);
  EXPECT_EQ(repo.ui.boxes[0].text, "Invalid GUID for component: 0");
  EXPECT_EQ(repo.ui.boxes[1].text, "Component file version is not supported!");
}

TEST(ComponentFileRead, AFileCutShortIsNotedUnderItsAssembly) {
  TempRepo repo;
  const std::string text = sampleText();
  // The cut falls just before the orphan's GUID line, so one of the two components survives.
  repo.write("ships/Tug.cmp", text.substr(0, text.find(orphanGuid)));
  // What reading the assembly itself found comes first.
  noteReadShort(repo.model, "ships\\Tug.asm", "ends early: before its lights");
  ASSERT_TRUE(testing::readComponentsInPlace(repo.session, "ships\\Tug.asm"));
  EXPECT_EQ(repo.model.document().components.size(), 1u);
  ASSERT_EQ(repo.model.status.readShort.size(), 1u);
  // The component file's detail is appended to the assembly's note after a semicolon, prefixed
  // with its path. The box shows the full path under the repository root.
  EXPECT_EQ(repo.model.status.readShort[0].detail,
            "ends early: before its lights; ships\\Tug.cmp ends early: 1 of 2 components");
  ASSERT_EQ(repo.ui.boxes.size(), 1u);
  EXPECT_EQ(repo.ui.boxes[0].text,
            cutShort("ends early: 1 of 2 components", (repo.root / "ships/Tug.cmp").string()));
}

// The component file is written with its assembly, as one save.
bool saveAs(Session& session, const std::string& asmName) {
  testing::arranged(session.model).kind = DocumentKind::asmfile;
  testing::arranged(session.model).documentPath = asmName;
  // Setting documentModified is needed because writeAssembly does not write an unmodified
  // document.
  session.model.status.documentModified = true;
  return writeAssembly(session, false, false);
}

TEST(ComponentFileWrite, WriteReadWriteGivesTheSameBytes) {
  TempRepo repo;
  fillSample(repo.model);
  std::filesystem::create_directories(repo.root / "ships");
  ASSERT_TRUE(saveAs(repo.session, "ships\\Tug.asm"));
  const std::string first = repo.read("ships/Tug.cmp");
  // The file on disk is the CRLF text formatComponents gives.
  EXPECT_EQ(first, formatComponents(repo.model));

  // The lists are emptied so the following read alone must restore them.
  testing::arranged(repo.model).connectors.clear();
  testing::arranged(repo.model).components.clear();
  ASSERT_TRUE(testing::readComponentsInPlace(repo.session, "ships\\Tug.asm"));
  EXPECT_EQ(repo.model.document().components.at(0).name, "Pump, aft, port");
  // Saving under another name writes a new component file beside it, and it must match the first
  // byte for byte.
  ASSERT_TRUE(saveAs(repo.session, "ships\\Copy.asm"));
  EXPECT_EQ(repo.read("ships/Copy.cmp"), first);
  EXPECT_TRUE(repo.ui.boxes.empty());
  EXPECT_TRUE(repo.model.status.readShort.empty());
  EXPECT_FALSE(repo.model.status.documentModified);
}

TEST(ComponentFileWrite, FailureOffersRetryAndCancel) {
  for (MessageAnswer answer : {MessageAnswer::retry, MessageAnswer::cancel}) {
    TempRepo repo;
    fillSample(repo.model);
    testing::MendingUi ui;
    // Retry and cancel are each tried in a fresh repo. MendingUi runs mend before giving its
    // scripted answer, so a retry finds the folder gone and the component write succeeds.
    ui.answers = {answer};
    // A folder in the component file's place, which the user removes before answering.
    repo.write("ships/Tug.cmp/blocker", "");
    ui.mend = [&] { std::filesystem::remove_all(repo.root / "ships/Tug.cmp"); };
    // The session is built on the MendingUi, so its boxes and mend hook are the ones used.
    Session session{repo.model, repo.repository, ui, repo.store, repo.clock};

    const bool retried = answer == MessageAnswer::retry;
    const std::string path = resolvePath(repo.repository, "ships\\Tug.cmp");
    EXPECT_EQ(saveAs(session, "ships\\Tug.asm"), retried);
    ASSERT_EQ(ui.boxes.size(), 1u);
    // The text is the standard message for EISDIR, which writing over a folder produces, followed
    // by the resolved path in quotes.
    EXPECT_EQ(ui.boxes[0].text, std::generic_category().message(EISDIR) +
                                    " error when saving the following file...\n\n\"" + path + "\"");
    EXPECT_EQ(ui.boxes[0].caption, "File not saved!");
    EXPECT_EQ(ui.boxes[0].icon, MessageIcon::warning);
    EXPECT_EQ(ui.boxes[0].buttons, MessageButtons::retryCancel);
    // After a retry the component file is a regular file; after cancel the folder was removed and
    // nothing was written.
    EXPECT_EQ(std::filesystem::is_regular_file(path), retried);
    // The assembly goes with its component file or not at all.
    EXPECT_EQ(std::filesystem::exists(repo.root / "ships/Tug.asm"), retried);
  }
}

}  // namespace
}  // namespace tessarim
