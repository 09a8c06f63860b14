/*
 * Checks buildGroundGrid, which fills one module of a city document with a flat 26 by 26 grid of
 * cells. It is built on a 27 by 27 lattice of vertices, one quad per cell and one tile record per
 * piece. The fixture marks the document as a city, writes cell settings into rtspsGrid through
 * testing::arranged, builds into module slot 3, and reads the result back through the read-only
 * document(). The tests cover the corner positions for each modelId and zonal scaling, cell size,
 * and the instance and scale class after a rebuild. They also cover quad winding, texels per turn,
 * grouping by piece, tracking of the selected polygon, and the cases where nothing is built.
 */
#include "model/ground_grid.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "model/city_corners.hpp"
#include "model/model.hpp"
#include "support/arranged.hpp"

namespace tessarim {
namespace {

// The module slot every test builds into and reads back, so both sides must agree on it.
constexpr int gridModule = 3;

class GroundGrid : public ::testing::Test {
 protected:
  // buildGroundGrid leaves a non-city document untouched, as the last test shows, so the kind is
  // set before any test builds.
  GroundGrid() { testing::arranged(*model).kind = DocumentKind::ctyfile; }

  RtspsCell& cell(int i, int j) {
    // Cells are stored with i as the major index and a stride of 26, so cell (1, 2) is element 28.
    // Vertices, by contrast, run row j first with a stride of 27.
    return testing::arranged(*model).rtspsGrid[static_cast<std::size_t>(i * 26 + j)];
  }
  const Module& grid() const { return model->document().module[gridModule]; }
  // Searches by gridCell because polygons are ordered by piece, not by cell position. On a miss it
  // records a failure and still returns a reference, which needs the grid to hold at least one
  // polygon.
  const Polygon& polygonOf(int i, int j) const {
    for (const auto& p : grid().polygons) {
      if (p.gridCell[0] == i && p.gridCell[1] == j) return p;
    }
    ADD_FAILURE() << "no polygon for cell " << i << ", " << j;
    return grid().polygons.front();
  }

  std::unique_ptr<Model> model = std::make_unique<Model>();
};

// One parameter row: the expected corners for a modelId and zonal scaling setting, with name
// becoming the test's suffix.
struct CornerCase {
  const char* name;
  std::int16_t modelId;
  bool rtsEnabled;
  CityCorner ul, ll, ur, lr;  // expected, ground units
};

class GroundGridCorners : public GroundGrid, public ::testing::WithParamInterface<CornerCase> {};

// Vertex 0 is the lower-left corner, 26 lower-right, 702 upper-left, 728 upper-right.
TEST_P(GroundGridCorners, SpansTheCityArea) {
  const CornerCase& c = GetParam();
  testing::arranged(*model).modelId = c.modelId;
  testing::arranged(*model).rtsEnabled = c.rtsEnabled;
  // The same slot is passed twice, once as the module to fill and once as its index.
  buildGroundGrid(*model, testing::arranged(*model).module[gridModule], gridModule);
  const auto& v = grid().vertices;
  // 27 times 27 lattice points bound the 26 times 26 cells.
  ASSERT_EQ(v.size(), 729u);
  // 702 is 26 times 27, the first vertex of the top row, and 728 is the last vertex of the grid.
  const std::pair<int, CityCorner> corners[] = {{0, c.ll}, {26, c.lr}, {702, c.ul}, {728, c.ur}};
  for (const auto& [index, expected] : corners) {
    EXPECT_NEAR(v[index].x, expected.x, 1e-3) << "vertex " << index;
    EXPECT_NEAR(v[index].y, expected.y, 1e-3) << "vertex " << index;
  }
  // The grid is flat: every vertex has z equal to 0.
  for (const auto& p : v) ASSERT_EQ(p.z, 0);
}

// The three district ids give uneven corners. Id -3 gives the plain square of 26 cells of 20
// units, that is plus or minus 260. Zonal scaling halves the cell to 10 units, giving plus or
// minus 130.
INSTANTIATE_TEST_SUITE_P(
    Ground, GroundGridCorners,
    ::testing::Values(
        CornerCase{"district_9",
                   -9,
                   false,
                   {-201.586f, 307.2259f},
                   {-201.52809f, -198.34859f},
                   {201.74577f, 198.50508f},
                   {201.67848f, -307.27283f}},
        CornerCase{"district_17",
                   -17,
                   false,
                   {-276.92328f, 308.9513f},
                   {-276.946f, -329.1242f},
                   {277.05743f, 329.25333f},
                   {277.0973f, -309.08826f}},
        CornerCase{"district_8",
                   -8,
                   false,
                   {-370.52835f, 370.56577f},
                   {-370.52737f, -370.5487f},
                   {370.52737f, 370.54474f},
                   {370.52737f, -370.56183f}},
        CornerCase{"unnamed_type", -3, false, {-260, 260}, {-260, -260}, {260, 260}, {260, -260}},
        CornerCase{"zonal_scaling", -9, true, {-130, 130}, {-130, -130}, {130, 130}, {130, -130}}),
    [](const auto& row) { return std::string{row.param.name}; });

TEST_F(GroundGrid, CellsAreTwentyUnitsAndTenWithZonalScaling) {
  // Both modes are built one after the other on the same model, so the second build has to
  // overwrite the first.
  for (bool rts : {false, true}) {
    testing::arranged(*model).rtsEnabled = rts;
    buildGroundGrid(*model, testing::arranged(*model).module[gridModule], gridModule);
    const auto& v = grid().vertices;
    const float cellSize = rts ? 10.0f : 20.0f;
    // Neighbours in a row are one cell apart in x, and vertices 27 apart are one row apart in y.
    EXPECT_NEAR(v[1].x - v[0].x, cellSize, 1e-4);
    EXPECT_NEAR(v[27].y - v[0].y, cellSize, 1e-4) << "row 1 lies above row 0";
    // 13 times 27 plus 13 is 364, the middle of the lattice, which lies at the origin in both
    // modes.
    EXPECT_NEAR(v[13 * 27 + 13].x, 0, 1e-4);
    EXPECT_NEAR(v[13 * 27 + 13].y, 0, 1e-4);
  }
}

TEST_F(GroundGrid, RebuildGivesOneFreshInstanceAndReplacesTheMesh) {
  Module& m = testing::arranged(*model).module[gridModule];
  // Stale instances and scale class 7 are planted so that the rebuild has to replace them.
  m.instances.resize(3);
  m.scaleClass = 7;
  buildGroundGrid(*model, testing::arranged(*model).module[gridModule], gridModule);
  // The guid from the first build is kept to show that the second build creates a new one.
  const Guid first = grid().instances.at(0).guid;
  buildGroundGrid(*model, testing::arranged(*model).module[gridModule], gridModule);
  ASSERT_EQ(grid().instances.size(), 1u);
  EXPECT_FALSE(grid().instances[0].guid.isNull());
  EXPECT_NE(grid().instances[0].guid, first);
  EXPECT_EQ(grid().instances[0].colourKey, -1);
  // Whatever the scale class was before, the rebuild sets it to 2.
  EXPECT_EQ(grid().scaleClass, 2);
  EXPECT_EQ(grid().vertices.size(), 729u);
  EXPECT_EQ(grid().polygons.size(), 676u);
}

TEST_F(GroundGrid, EachCellIsAQuadFromUpperRightClockwise) {
  buildGroundGrid(*model, testing::arranged(*model).module[gridModule], gridModule);
  const Polygon& p = polygonOf(3, 5);
  // The lower-left vertex of cell (i, j) is j times 27 plus i, here 5 times 27 plus 3, which is
  // 138.
  const int m = 5 * 27 + 3;
  EXPECT_EQ(p.sides, 4);
  // Upper right (m + 28), lower right (m + 1), lower left (m), upper left (m + 27): clockwise as
  // seen from above.
  EXPECT_EQ(p.vertexIndex, (std::array<std::uint32_t, 4>{m + 28, m + 1, m, m + 27}));
  EXPECT_EQ(p.colour, (std::array<float, 4>{0, 0, 0, 1}));
  EXPECT_EQ(p.smooth, 0);
  // Cell (3, 5) lies in column 3 and row 5 of the default square.
  const Vertex& lowerLeft = grid().vertices[m];
  // -260 plus 3 times 20 is -200 in x, and -260 plus 5 times 20 is -160 in y.
  EXPECT_NEAR(lowerLeft.x, -260 + 3 * 20, 1e-3);
  EXPECT_NEAR(lowerLeft.y, -260 + 5 * 20, 1e-3);
}

TEST_F(GroundGrid, TexelsFollowTheTurnAndCountInCells) {
  using Quad = std::array<Texel, 4>;
  // One row per turn value 0 to 7, giving the texels in the unit square before buildGroundGrid
  // shifts them by the cell's i in u and j in v.
  const Quad byTurn[8] = {
      {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}}, {{{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
      {{{1, 0}, {1, 1}, {0, 1}, {0, 0}}}, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {{{1, 1}, {1, 0}, {0, 0}, {0, 1}}}, {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
      {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}, {{{1, 0}, {0, 0}, {0, 1}, {1, 1}}},
  };
  // Turn t at cell (2 + t, 7 + t).
  for (int t = 0; t < 8; ++t) cell(2 + t, 7 + t).turn = static_cast<std::uint8_t>(t);
  buildGroundGrid(*model, testing::arranged(*model).module[gridModule], gridModule);
  for (int t = 0; t < 8; ++t) {
    const Polygon& p = polygonOf(2 + t, 7 + t);
    for (int k = 0; k < 4; ++k) {
      // For example, turn 3 at cell (5, 10) takes its first texel (0, 0) to (5, 10).
      EXPECT_EQ(p.texels[k].u, byTurn[t][k].u + static_cast<float>(2 + t)) << "turn " << t;
      EXPECT_EQ(p.texels[k].v, byTurn[t][k].v + static_cast<float>(7 + t)) << "turn " << t;
    }
  }
}

TEST_F(GroundGrid, PolygonsAreGroupedByPieceWithOneTileRecordPerPiece) {
  // Every cell belongs to piece 5 except three: two cells in piece 2 and one in piece 73.
  for (auto& c : testing::arranged(*model).rtspsGrid) c.piece = 5;
  cell(0, 0).piece = 2;
  cell(25, 25).piece = 2;
  cell(1, 2).piece = 73;
  buildGroundGrid(*model, testing::arranged(*model).module[gridModule], gridModule);

  const auto& polys = grid().polygons;
  ASSERT_EQ(polys.size(), 676u);
  auto cellOf = [&](std::size_t k) {
    return std::pair{polys[k].gridCell[0], polys[k].gridCell[1]};
  };
  // The two piece 2 cells come first, so pieces are laid out in rising piece order.
  EXPECT_EQ(cellOf(0), (std::pair<std::int16_t, std::int16_t>{0, 0}));
  EXPECT_EQ(cellOf(1), (std::pair<std::int16_t, std::int16_t>{25, 25}));
  // Within a piece, j is the outer loop and i the inner one.
  EXPECT_EQ(cellOf(2), (std::pair<std::int16_t, std::int16_t>{1, 0}));
  EXPECT_EQ(cellOf(3), (std::pair<std::int16_t, std::int16_t>{2, 0}));
  // Piece 5 starts at index 2 without (0, 0), so row 0 gives it indices 2 to 26 and (0, 1) falls
  // at 27.
  EXPECT_EQ(cellOf(27), (std::pair<std::int16_t, std::int16_t>{0, 1}));
  EXPECT_EQ(cellOf(675), (std::pair<std::int16_t, std::int16_t>{1, 2}));

  // One record for each distinct piece: 2, 5 and 73.
  ASSERT_EQ(model->tileRecords.size(), 3u);
  // Each quad counts as two triangles and takes six vertices. Piece 2 starts at 0 with 4
  // triangles. Piece 5 holds 673 cells and starts at 12. Piece 73 starts at 12 plus 6 times 673,
  // which is 4050.
  const std::tuple<int, int, int> expected[] = {{0, 4, 2}, {12, 2 * 673, 5}, {12 + 6 * 673, 2, 73}};
  for (std::size_t k = 0; k < 3; ++k) {
    const TileRecord& r = model->tileRecords[k];
    EXPECT_EQ(std::tuple(r.firstVertex, r.triangleCount, int{r.piece}), expected[k]) << k;
  }
}

TEST_F(GroundGrid, TheSelectedCellKeepsItsPolygonCurrent) {
  for (auto& c : testing::arranged(*model).rtspsGrid) c.piece = 5;
  // The cursor cell comes first in polygon order, so its polygon index is 0.
  cell(25, 25).piece = 1;  // drawn first
  model->gridCursor.i = 25;
  model->gridCursor.j = 25;
  struct Case {
    std::int16_t module, instance, polygon;
  } cases[] = {{gridModule, 0, 0}, {gridModule, -1, 99}, {gridModule - 1, 0, 99}};
  for (const Case& c : cases) {
    model->selection.currentModule = c.module;
    model->selection.currentInstance = c.instance;
    model->selection.currentPolygon = 99;
    buildGroundGrid(*model, testing::arranged(*model).module[gridModule], gridModule);
    EXPECT_EQ(model->selection.currentPolygon, c.polygon) << c.module << ", " << c.instance;
  }
  model->selection = {};
  model->selection.currentModule = gridModule;
  model->selection.currentInstance = 0;
  model->gridCursor.i = 0;
  model->gridCursor.j = 1;
  // With (25, 25) first and row j = 0 filling 1 to 26, cell (0, 1) lands at 27.
  buildGroundGrid(*model, testing::arranged(*model).module[gridModule], gridModule);
  EXPECT_EQ(model->selection.currentPolygon, 27) << "after (25, 25) and the 26 cells of row j = 0";
}

TEST_F(GroundGrid, WithoutACityOrAModuleIndexNothingChanges) {
  // A record that must survive both calls below.
  model->tileRecords.push_back({1, 2, 3});
  // A negative module index is refused even for a city.
  buildGroundGrid(*model, testing::arranged(*model).module[0], -1);
  // A world document is refused even with a valid index.
  testing::arranged(*model).kind = DocumentKind::wldfile;
  buildGroundGrid(*model, testing::arranged(*model).module[gridModule], gridModule);
  EXPECT_TRUE(grid().vertices.empty());
  EXPECT_TRUE(grid().instances.empty());
  EXPECT_EQ(model->tileRecords.size(), 1u);
}

}  // namespace
}  // namespace tessarim
