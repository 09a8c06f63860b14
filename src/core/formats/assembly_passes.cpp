/*
 * Two clean-up passes over a freshly read document's module table. The first folds each module
 * whose file name equals an earlier one's, ignoring case, into that earlier module by appending
 * its instances and shifting later modules down. The second walks each module's instances in order
 * and drops any instance collocated with an earlier surviving one, using a hash grid of unit cells
 * to find candidates. Both post one notice per removal and mark the document modified.
 */
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "formats/assembly.hpp"
#include "model/document_read.hpp"
#include "model/model.hpp"
#include "model/read_report.hpp"
#include "model/session.hpp"
#include "model/text_compare.hpp"

namespace tessarim {
namespace {

bool inBuildingGroups(std::int16_t group) {
  return group >= 100 && group <= 995;
}

bool collocated(const Instance& a, const Instance& b) {
  // Two instances in different groups of 100..995 are never collocated, whatever their distance.
  if (inBuildingGroups(a.group) && inBuildingGroups(b.group) && a.group != b.group) return false;
  auto distance = [](const std::array<float, 3>& p, const std::array<float, 3>& q) {
    float dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  };
  // Both tests are strict: locations (0,0,0) and (0.6,0.8,0) are exactly 1.0 apart, so they are
  // not collocated.
  return distance(a.location, b.location) < 1.0f && distance(a.orientation, b.orientation) < 0.1f;
}

struct CellKey {
  std::int64_t x, y, z;
  bool operator==(const CellKey&) const = default;
};
struct CellHash {
  std::size_t operator()(const CellKey& k) const {
    std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
    h = (h ^ static_cast<std::uint64_t>(k.y)) * 0xC2B2AE3D27D4EB4Full;
    h = (h ^ static_cast<std::uint64_t>(k.z)) * 0x165667B19E3779F9ull;
    return static_cast<std::size_t>(h ^ (h >> 31));
  }
};

// Unit cells: instances closer than 1 unit lie in neighbouring cells. Far-off coordinates share
// the outermost cells, which stays correct (the distance decides) at some cost in time.
std::int64_t cellOf(float c) {
  // The clamp keeps the double inside int64 range before the cast; the caller has already skipped
  // non-finite values.
  double f = std::floor(static_cast<double>(c));
  return static_cast<std::int64_t>(std::clamp(f, -4.0e18, 4.0e18));
}

}  // namespace

int mergeDuplicateModules(Session& session, DocumentRead& read) {
  Document& d = read.document();
  DocumentStatus& status = read.status();
  int merged = 0;
  for (int i = 0; i < d.wldfiles; ++i) {
    // j advances only when no merge happened, because the shift moves the next module into slot j.
    for (int j = i + 1; j < d.wldfiles;) {
      if (!equalIgnoringCase(d.module[i].filename, d.module[j].filename)) {
        ++j;
        continue;
      }
      session.reads().notice(d.module[j].filename, "Duplicate WLD in ASM",
                             MessageIcon::information);
      auto& target = d.module[i].instances;
      auto& source = d.module[j].instances;
      target.insert(target.end(), source.begin(), source.end());
      // For names A, b, a: i=0 meets a match at j=2, its instances join A's, nothing shifts, the
      // count drops to 2 and slot 2 is reset.
      for (int k = j; k + 1 < d.wldfiles; ++k) {
        d.module[k] = std::move(d.module[k + 1]);
        status.module[k] = status.module[k + 1];
      }
      --d.wldfiles;
      resetModule(d, status, d.wldfiles);
      status.documentModified = true;
      ++merged;
    }
  }
  return merged;
}

// Removing, for each instance u in order, every later instance collocated with it is a greedy
// pass: an instance goes when an earlier surviving instance is collocated with it. A grid of unit
// cells finds those candidates without comparing every pair.
int removeCollocatedInstances(Session& session, DocumentRead& read) {
  Document& d = read.document();
  int removed = 0;
  for (int m = 0; m < d.wldfiles; ++m) {
    auto& instances = d.module[m].instances;
    std::unordered_map<CellKey, std::vector<std::uint32_t>, CellHash> grid;
    std::vector<char> keep(instances.size(), 1);
    int removedHere = 0;
    for (std::size_t v = 0; v < instances.size(); ++v) {
      const auto& loc = instances[v].location;
      // An instance with a non-finite coordinate is always kept and never enters the grid, so no
      // later instance is compared with it.
      if (!(std::isfinite(loc[0]) && std::isfinite(loc[1]) && std::isfinite(loc[2]))) continue;
      CellKey home{cellOf(loc[0]), cellOf(loc[1]), cellOf(loc[2])};
      bool gone = false;
      // Points less than 1 apart differ by at most one cell on each axis, so the 27 surrounding
      // cells hold every candidate.
      for (std::int64_t dx = -1; dx <= 1 && !gone; ++dx) {
        for (std::int64_t dy = -1; dy <= 1 && !gone; ++dy) {
          for (std::int64_t dz = -1; dz <= 1 && !gone; ++dz) {
            auto found = grid.find(CellKey{home.x + dx, home.y + dy, home.z + dz});
            if (found == grid.end()) continue;
            for (std::uint32_t u : found->second) {
              if (collocated(instances[u], instances[v])) {
                gone = true;
                break;
              }
            }
          }
        }
      }
      if (gone) {
        keep[v] = 0;
        ++removedHere;
      } else {
        // Only survivors enter the grid, so an instance is judged against kept instances alone.
        grid[home].push_back(static_cast<std::uint32_t>(v));
      }
    }
    if (removedHere == 0) continue;
    for (int k = 0; k < removedHere; ++k) {
      session.reads().notice(d.module[m].filename, "Duplicate instance (collocated) in ASM",
                             MessageIcon::information);
    }
    // Compacting in place keeps the survivors in their original order.
    std::size_t out = 0;
    for (std::size_t v = 0; v < instances.size(); ++v) {
      if (keep[v]) instances[out++] = instances[v];
    }
    instances.resize(out);
    read.status().documentModified = true;
    removed += removedHere;
  }
  return removed;
}

}  // namespace tessarim
