// The corridor shortcuts against the Detour operations they stand in for: wherever a shortcut
// applies, it must leave exactly what Detour's own operation leaves.
#include <gtest/gtest.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "platform/navigation/CorridorShortcuts.h"
#include "platform/navigation/NavMeshBuilder.h"

namespace vantle::testing {
namespace {

// Random corridors over a small navigation mesh go to two agents that start alike: one takes the
// engine's shortcut, the other Detour's own call, and the results must be equal, not merely close.
// Path asks Detour for the polygons between two points, and Agent turns them into a corridor. A
// shortcut that returns false leaves the work to Detour: one test counts how often it does not,
// one forces it, and the move test then falls back on Detour.
constexpr int kPathPolygons = 256;

class CorridorShortcuts : public ::testing::Test {
 protected:
  void SetUp() override {
    // Obstacles enough for corridors of many polygons that turn.
    NavGeometry geometry;
    geometry.surfaces.push_back({glm::mat4(1), {0, 0, 0}, {40, 0, 40}});
    geometry.obstacles.push_back({glm::mat4(1), {0, 1, 0}, {3, 2, 8}});
    geometry.obstacles.push_back({glm::mat4(1), {9, 1, -6}, {4, 2, 2}});
    geometry.obstacles.push_back({glm::mat4(1), {-8, 1, 7}, {6, 2, 2}});
    geometry.obstacles.push_back({glm::mat4(1), {-9, 1, -9}, {2, 2, 5}});
    geometry.obstacles.push_back({glm::mat4(1), {8, 1, 9}, {2, 2, 2}});
    mesh_ = BuildNavMesh(geometry);
    ASSERT_TRUE(mesh_);
    polygons_ = std::make_unique<MeshPolygons>(*mesh_);
    query_.reset(dtAllocNavMeshQuery());
    ASSERT_TRUE(dtStatusSucceed(query_->init(mesh_.get(), 2048)));
  }

  dtPolyRef Nearest(float x, float z, float* out) const {
    const float at[3] = {x, 0, z};
    // Half extents: the search reaches 2 m to either side and 4 m up and down. A ref of 0 means
    // that nothing was found there, and the point in out must not be used.
    const float extents[3] = {2, 4, 2};
    dtPolyRef ref = 0;
    query_->findNearestPoly(at, extents, &filter_, &ref, out);
    return ref;
  }

  // The polygons from a point near (x0, z0) to one near (x1, z1), and both points; empty when
  // either is off the mesh.
  std::vector<dtPolyRef> Path(float x0, float z0, float x1, float z1, float* from, float* to) const {
    const dtPolyRef start = Nearest(x0, z0, from);
    const dtPolyRef end = Nearest(x1, z1, to);
    if (!start || !end) return {};
    std::vector<dtPolyRef> path(kPathPolygons);
    int count = 0;
    // A target that cannot be reached still gives a path, to the polygon nearest it, so the last
    // polygon need not hold the end point. Start and end in one polygon give a path of one.
    query_->findPath(start, end, from, to, &filter_, path.data(), &count, kPathPolygons);
    path.resize(static_cast<size_t>(count));
    return path;
  }

  // An agent whose corridor stands at `pos` and follows `path` to `target`.
  static std::unique_ptr<dtCrowdAgent> Agent(const std::vector<dtPolyRef>& path, const float* pos,
                                             const float* target) {
    auto agent = std::make_unique<dtCrowdAgent>();
    EXPECT_TRUE(agent->corridor.init(kPathPolygons));
    // reset puts both position and target at pos; setCorridor then replaces the target and the
    // polygons but not the position, so the order matters. The path must not be empty.
    agent->corridor.reset(path[0], pos);
    agent->corridor.setCorridor(target, path.data(), static_cast<int>(path.size()));
    return agent;
  }

  static void ExpectSameCorridor(const dtPathCorridor& ours, const dtPathCorridor& theirs) {
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(ours.getPos()[k], theirs.getPos()[k]);
      EXPECT_EQ(ours.getTarget()[k], theirs.getTarget()[k]);
    }
    // Stops here when the lengths differ, so that the loop below cannot read past the shorter
    // path.
    ASSERT_EQ(ours.getPathCount(), theirs.getPathCount());
    for (int i = 0; i < ours.getPathCount(); ++i) EXPECT_EQ(ours.getPath()[i], theirs.getPath()[i]);
  }

  // Declared before the query, which keeps a pointer to the mesh, so that the mesh is destroyed
  // after it.
  DetourPtr<dtNavMesh> mesh_;
  std::unique_ptr<MeshPolygons> polygons_;
  DetourPtr<dtNavMeshQuery> query_;
  dtQueryFilter filter_;
};

TEST_F(CorridorShortcuts, CornersAlongACorridorAreDetoursCorners) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> across(-19, 19);
  // Without these counts a shortcut that always refused would pass, as refusals are skipped below.
  int shortcuts = 0;
  int tries = 0;
  for (int i = 0; i < 400; ++i) {
    float from[3], to[3];
    const std::vector<dtPolyRef> path =
        Path(across(random), across(random), across(random), across(random), from, to);
    if (path.size() < 2) continue;
    // From the start of the path, and from just before its first portal, which the funnel steps
    // past.
    float left[3], right[3], nearPortal[3];
    ASSERT_TRUE(MeshPolygons::Portal(*polygons_->Find(path[0]), path[1], left, right));
    dtVlerp(nearPortal, left, right, 0.5f);
    // Moves the portal's midpoint 0.5 mm back towards the start: with 2 m between them the
    // fraction is 0.0005 / 2 = 0.00025. The floor of 0.001 avoids a division by zero when the two
    // coincide and keeps the fraction at 0.5 or less.
    dtVlerp(nearPortal, nearPortal, from, 0.0005f / std::max(dtVdist2D(nearPortal, from), 0.001f));
    for (const float* pos : {static_cast<const float*>(from), static_cast<const float*>(nearPortal)}) {
      const auto ours = Agent(path, pos, to);
      const auto theirs = Agent(path, pos, to);
      theirs->ncorners =
          theirs->corridor.findCorners(theirs->cornerVerts, theirs->cornerFlags, theirs->cornerPolys,
                                       DT_CROWDAGENT_MAX_CORNERS, query_.get(), &filter_);
      ++tries;
      if (!CornersAlongCorridor(*polygons_, *ours)) continue;
      ++shortcuts;
      ASSERT_EQ(ours->ncorners, theirs->ncorners) << "path " << i;
      for (int c = 0; c < ours->ncorners; ++c) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(ours->cornerVerts[c * 3 + k], theirs->cornerVerts[c * 3 + k]);
        EXPECT_EQ(ours->cornerFlags[c], theirs->cornerFlags[c]);
        EXPECT_EQ(ours->cornerPolys[c], theirs->cornerPolys[c]);
      }
    }
  }
  // Points off their polygons are left to Detour; nearly every corridor takes the shortcut.
  EXPECT_GT(shortcuts, tries * 3 / 4);
}

TEST_F(CorridorShortcuts, CornersOfCorridorsItCannotFollowAreLeftToDetour) {
  float from[3], to[3];
  const std::vector<dtPolyRef> path = Path(-15, -15, 15, 15, from, to);
  // With only two polygons, the first and last would be neighbours and the third case below would
  // be a corridor that can be followed.
  ASSERT_GE(path.size(), 3u);
  const float outside[3] = {30, 0, 30};
  struct Case {
    const char* name;
    std::vector<dtPolyRef> path;
    const float* pos;
    const float* target;
  };
  const Case cases[] = {
      {"position off the first polygon", path, outside, to},
      {"target off the last polygon", path, from, outside},
      {"polygons that do not touch", {path.front(), path.back()}, from, to},
  };
  for (const Case& c : cases)
    EXPECT_FALSE(CornersAlongCorridor(*polygons_, *Agent(c.path, c.pos, c.target))) << c.name;
}

TEST_F(CorridorShortcuts, AMoveWithinTheFirstPolygonIsDetoursMove) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> across(-19, 19);
  std::uniform_real_distribution<float> step(-0.3f, 0.3f);
  for (int i = 0; i < 300; ++i) {
    float from[3], to[3];
    std::vector<dtPolyRef> path =
        Path(across(random), across(random), across(random), across(random), from, to);
    if (path.empty()) continue;
    // Every third corridor comes back to its first polygon, which Detour's merge cuts short.
    if (i % 3 == 0 && path.size() >= 2) path = {path[0], path[1], path[0]};
    const float moved[3] = {from[0] + step(random), from[1], from[2] + step(random)};
    const auto ours = Agent(path, from, to);
    const auto theirs = Agent(path, from, to);
    // When the shortcut declines, Detour moves our corridor too, so the comparison then shows that
    // the refusal left the corridor as it was.
    if (!MoveWithinFirstPolygon(*polygons_, *query_, ours->corridor, moved))
      ours->corridor.movePosition(moved, query_.get(), &filter_);
    // For a path A, B, A and a move that stays in A, the merge looks for A from the path's end and
    // keeps only what follows from there: a single A. The shortcut has to shorten the path
    // likewise.
    theirs->corridor.movePosition(moved, query_.get(), &filter_);
    ExpectSameCorridor(ours->corridor, theirs->corridor);
  }
}

}  // namespace
}  // namespace vantle::testing
