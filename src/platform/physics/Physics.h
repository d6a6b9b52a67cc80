#pragma once
// The physics world: trigger overlaps and scene queries on Bullet's collision library (no
// dynamics). Colliders (platform/physics/Collider.h) join the engine's PhysicsWorld on their own; the
// game reads it through the Physics functions below or through trigger calls. Bullet's
// broadphase (a dynamic box tree with its pair cache) proposes candidates; our own exact
// sphere, box and capsule tests decide, for overlaps and rays alike. Moving colliders that
// never meet their own kind (solids, and those that exclude their own layer, as soldiers do)
// are kept in trees of their own (SoloBodies.h), whose pairs with the rest come after the
// broadphase's in each step.
//
// One physics step (each fixed step, frame step 3, before OnUpdate):
//   1. every collider that is not static is placed where its object now is;
//   2. the broadphase proposes pairs whose boxes touch; exact shape tests keep the overlapping
//      ones (shapes are closed: touching counts);
//   3. OnTriggerEnter(other) for every pair that began to overlap in this step;
//   4. OnTriggerStay(other) for every pair that overlaps in this step, new ones included.
// A call goes to every active, enabled component of a trigger's object, in the order they
// were added, about the other collider; a pair of two triggers is told to both objects.
// Within steps 3 and 4 the pairs go in the broadphase's order, which depends only on what was
// done to the world, so runs repeat exactly. A pair that stops overlapping and overlaps again
// is entered again, as is a collider that leaves the world (disabled, deactivated) and comes
// back. A callback may destroy, deactivate or create anything: a collider or component that
// is destroyed or switched off gets and causes no further calls from that moment; a collider
// made during a step takes part from the next.
//
// Queries see each collider where the last step (or its joining) placed it, on the layer its
// object has at the time of the query, and only colliders that are active, enabled and not
// destroyed. Triggers count as hits: markers on the ground are triggers.

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/objects/EngineService.h"
#include "platform/physics/Collider.h"

class btCollisionDispatcher;
class btDbvtBroadphase;
class btDefaultCollisionConfiguration;
class btHashedOverlappingPairCache;
struct btOverlapFilterCallback;

namespace vantle {

struct PhysicsBody;
class SoloBodies;
class SoloPairs;

// The first collider a ray meets.
struct RaycastHit {
  // The collider hit; valid for the current frame (keep a Ref<Collider> beyond it).
  Collider* collider = nullptr;
  // World position where the ray enters the collider's shape.
  glm::vec3 point{0};
  // Distance from the ray's origin to `point` in metres, 0..maxDistance.
  float distance = 0;
};

class PhysicsWorld final : public EngineService {
 public:
  // Registers the world's step with the engine's fixed steps.
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One physics step (the engine runs it every fixed step).
  void Step();

  // The nearest collider on the layers of `layerMask` (bit n = layer n) that the ray from
  // `origin` along `direction` (any length, not zero) enters within `maxDistance` metres
  // (>= 0). A collider the ray starts inside is not hit.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    uint32_t layerMask) const;
  // Colliders on the layers of `layerMask` that share a point with the sphere at `center` of
  // `radius` metres (>= 0), in no particular order.
  std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask) const;

  // What the last step found.
  struct StepStats {
    int candidatePairs = 0;  // pairs the broadphase proposed (0..)
    int overlaps = 0;        // trigger-and-other overlaps reported, counted per trigger (0..)
  };
  const StepStats& lastStep() const { return stats_; }

 private:
  friend class Collider;

  // A trigger overlapping another collider in this step.
  struct Contact {
    Collider* trigger;
    Collider* other;
    uint32_t triggerSerial;  // their join numbers when the pair was found
    uint32_t otherSerial;
    bool entered;  // did not overlap at the previous step
  };

  void Add(Collider& collider);
  void Remove(Collider& collider);
  // Enters the collider in the broadphase under its current flags and placement, and out again.
  void File(Collider& collider);
  void Unfile(Collider& collider);
  // After the bodies moved in memory: their broadphase entries point at them again.
  static void Repoint(std::vector<PhysicsBody>& bodies);
  static void Repoint(PhysicsBody& body);
  void PlaceMovingColliders();
  void FindSoloPairs(const PhysicsBody& body);  // after its filed box changed
  void FindContacts();
  int FindSoloContacts();  // the candidate pairs with solo bodies
  void Notify(const Contact& contact, bool enter);

  Engine& engine_;
  uint64_t stepHandler_ = 0;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btOverlapFilterCallback> filter_;          // outlives the pair cache asking it
  std::unique_ptr<btHashedOverlappingPairCache> pairCache_;  // outlives the broadphase using it
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<SoloBodies> solo_;      // moving solids and self-excluding colliders
  std::unique_ptr<SoloPairs> soloPairs_;  // their pairs with the rest
  uint32_t nextFiling_ = 1;
  std::vector<PhysicsBody> moving_;  // the colliders in the world that are not static
  std::vector<PhysicsBody> fixed_;   // and the static ones
  uint32_t nextSerial_ = 1;
  std::vector<Contact> contacts_;  // this step's overlaps, in the pair cache's order
  int stepNumber_ = 1;             // counts steps (from 2); pairs remember the last they overlapped in
  bool stepping_ = false;
  StepStats stats_;
};

// Queries on the current engine's physics world.
namespace Physics {

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                  uint32_t layerMask = kAllLayers);
std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask = kAllLayers);

}  // namespace Physics

}  // namespace vantle
