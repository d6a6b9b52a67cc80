#include "platform/physics/Physics.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>
#include <limits>

#include "platform/objects/Engine.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SoloBodies.h"
#include "platform/physics/SoloPairs.h"

namespace vantle {

namespace {

// Broadphase groups by kind, so that the pair cache only ever holds pairs that can make a
// trigger call: never two solids, never two static colliders.
enum Group : int { kMovingSolid = 1, kMovingTrigger = 2, kStaticTrigger = 4, kStaticSolid = 8 };

int GroupOf(bool trigger, bool isStatic) {
  if (isStatic) return trigger ? kStaticTrigger : kStaticSolid;
  return trigger ? kMovingTrigger : kMovingSolid;
}

int MaskOf(int group) {
  switch (group) {
    case kMovingSolid:
      return kMovingTrigger | kStaticTrigger;
    case kMovingTrigger:
      return kMovingSolid | kMovingTrigger | kStaticTrigger | kStaticSolid;
    case kStaticTrigger:
      return kMovingSolid | kMovingTrigger;
    default:
      return kMovingTrigger;
  }
}

int ProxyTypeOf(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Sphere:
      return SPHERE_SHAPE_PROXYTYPE;
    case ShapeKind::Box:
      return BOX_SHAPE_PROXYTYPE;
    case ShapeKind::Capsule:
      return CAPSULE_SHAPE_PROXYTYPE;
  }
  return SPHERE_SHAPE_PROXYTYPE;
}

// A moving collider is filed with its box grown by a margin and stretched ahead along its last
// move (up to a limit), so the broadphase's tree is only touched every few steps; the exact
// tests sort out the extra candidates.
constexpr float kMovingMargin = 0.2f;
constexpr float kStepsAhead = 16;
constexpr float kMostAhead = 1;

Aabb FiledBounds(const Aabb& tight, const glm::vec3& lastMove) {
  const glm::vec3 ahead = glm::clamp(lastMove * kStepsAhead, -kMostAhead, kMostAhead);
  return {tight.min + glm::min(ahead, glm::vec3(0)) - kMovingMargin,
          tight.max + glm::max(ahead, glm::vec3(0)) + kMovingMargin};
}

bool Contains(const Aabb& outer, const Aabb& inner) {
  return glm::all(glm::lessThanEqual(outer.min, inner.min)) &&
         glm::all(glm::lessThanEqual(inner.max, outer.max));
}

btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }

const PhysicsBody& BodyOf(const btBroadphaseProxy* proxy) {
  return *static_cast<const PhysicsBody*>(proxy->m_clientObject);
}

uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0; }

// The pair cache asks before it makes a pair: the kind groups, then the excluded layers. A pair
// never made is never walked, which matters for a crowd of triggers standing together.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    const PhysicsBody& x = BodyOf(a);
    const PhysicsBody& y = BodyOf(b);
    return !(x.exclude & y.layerBit) && !(y.exclude & x.layerBit);
  }
};

// The same test for a pair with a solo body, which has no broadphase entry.
bool Meets(const PhysicsBody& x, const PhysicsBody& y) {
  return (x.group & MaskOf(y.group)) && (y.group & MaskOf(x.group)) && !(x.exclude & y.layerBit) &&
         !(y.exclude & x.layerBit);
}

bool OnLayers(const Collider& collider, uint32_t layerMask) {
  return (LayerBit(collider.gameObject().layer()) & layerMask) != 0;
}

bool Counts(const PhysicsBody& body, uint32_t layerMask) {
  return body.collider->isActiveAndEnabled() && OnLayers(*body.collider, layerMask);
}

// Keeps the nearest collider the ray enters among those the broadphase's tree leads to.
struct NearestOnRay final : btBroadphaseRayCallback {
  NearestOnRay(const glm::vec3& from, const glm::vec3& unit, float length, uint32_t mask)
      : origin(from), direction(unit), maxDistance(length), layerMask(mask) {
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = unit[i] == 0 ? BT_LARGE_FLOAT : 1 / unit[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = length;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    Consider(BodyOf(proxy));
    return true;
  }

  void Consider(const PhysicsBody& body) {
    if (!Counts(body, layerMask)) return;
    const auto distance = RayEntry(body.shape, origin, direction, maxDistance);
    if (distance && (!hit || *distance < hit->distance)) hit = RaycastHit{body.collider, {}, *distance};
  }

  glm::vec3 origin;
  glm::vec3 direction;
  float maxDistance;
  uint32_t layerMask;
  std::optional<RaycastHit> hit;
};

struct TouchingSphere final : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    Consider(BodyOf(proxy));
    return true;
  }

  void Consider(const PhysicsBody& body) {
    if (Counts(body, layerMask) && Overlaps(sphere, body.shape)) found.push_back(body.collider);
  }

  WorldShape sphere;
  uint32_t layerMask = 0;
  std::vector<Collider*> found;
};

// Bullet reserves 4,096 contact manifolds and as many pair algorithms up front (about 4 MB);
// the game's overlaps stay far below that, and past a pool's end Bullet allocates as it goes.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      filter_(std::make_unique<PairFilter>()),
      pairCache_(std::make_unique<btHashedOverlappingPairCache>()),
      broadphase_(std::make_unique<btDbvtBroadphase>(pairCache_.get())),
      solo_(std::make_unique<SoloBodies>()),
      soloPairs_(std::make_unique<SoloPairs>()) {
  pairCache_->setOverlapFilterCallback(filter_.get());
  stepHandler_ = engine_.AddFixedStepHandler([this] { Step(); }, "Physics");
}

// Every collider has left by now: services go after the objects are torn down.
PhysicsWorld::~PhysicsWorld() { engine_.RemoveFixedStepHandler(stepHandler_); }

void PhysicsWorld::Add(Collider& collider) {
  if (collider.world_) return;
  collider.world_ = this;
  collider.serial_ = nextSerial_++;
  File(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
  if (collider.world_ != this) return;
  Unfile(collider);
  collider.world_ = nullptr;
}

void PhysicsWorld::File(Collider& collider) {
  std::vector<PhysicsBody>& bodies = collider.isStatic ? fixed_ : moving_;
  const PhysicsBody* const storage = bodies.data();
  PhysicsBody body{&collider.gameObject(),
                   &collider,
                   collider.serial_,
                   collider.isTrigger,
                   collider.isActiveAndEnabled(),
                   LayerBit(collider.gameObject().layer()),
                   collider.excludeLayers,
                   collider.PlaceShape(collider.transform()),
                   {},
                   nullptr};
  const Aabb tight = BoundsOf(body.shape);
  body.bounds = collider.isStatic ? tight : FiledBounds(tight, glm::vec3(0));
  body.group = GroupOf(collider.isTrigger, collider.isStatic);
  body.filing = nextFiling_++;
  bodies.push_back(body);
  if (bodies.data() != storage) Repoint(bodies);
  if (SoloBodies::IsSolo(collider.isStatic, body.trigger, body.layerBit, body.exclude))
    solo_->Insert(bodies.back());
  else
    bodies.back().proxy = broadphase_->createProxy(ToBullet(body.bounds.min), ToBullet(body.bounds.max),
                                                   ProxyTypeOf(body.shape.kind), &bodies.back(), body.group,
                                                   MaskOf(body.group), dispatcher_.get());
  collider.body_ = static_cast<int>(bodies.size()) - 1;
  collider.filedStatic_ = collider.isStatic;
  FindSoloPairs(bodies.back());
}

void PhysicsWorld::Unfile(Collider& collider) {
  std::vector<PhysicsBody>& bodies = collider.filedStatic_ ? fixed_ : moving_;
  const auto index = static_cast<size_t>(collider.body_);
  soloPairs_->Forget(bodies[index].filing);
  if (bodies[index].leaf)
    solo_->Remove(bodies[index]);
  else
    broadphase_->destroyProxy(bodies[index].proxy, dispatcher_.get());
  if (index + 1 < bodies.size()) {
    bodies[index] = bodies.back();
    Repoint(bodies[index]);
    bodies[index].collider->body_ = collider.body_;
  }
  bodies.pop_back();
  collider.body_ = -1;
}

void PhysicsWorld::Repoint(std::vector<PhysicsBody>& bodies) {
  for (PhysicsBody& body : bodies) Repoint(body);
}

void PhysicsWorld::Repoint(PhysicsBody& body) {
  if (body.proxy) body.proxy->m_clientObject = &body;
  SoloBodies::Repoint(body);
}

void PhysicsWorld::Step() {
  if (stepping_) return;  // a callback cannot start a step inside a step
  stepping_ = true;
  struct Done {
    bool& stepping;
    ~Done() { stepping = false; }  // also when something throws past the step
  } done{stepping_};
  PlaceMovingColliders();
  broadphase_->calculateOverlappingPairs(dispatcher_.get());
  FindContacts();
  // Indices, not iterators: nothing below may change the list, but callbacks run in between.
  for (size_t i = 0; i < contacts_.size(); ++i)
    if (contacts_[i].entered) Notify(contacts_[i], true);
  for (size_t i = 0; i < contacts_.size(); ++i) Notify(contacts_[i], false);
}

void PhysicsWorld::PlaceMovingColliders() {
  std::vector<Collider*> refiling;
  for (PhysicsBody& body : fixed_) body.live = body.collider->isActiveAndEnabled();
  for (PhysicsBody& body : moving_) {
    const Collider& collider = *body.collider;
    body.live = collider.isActiveAndEnabled();
    if (!body.live) continue;  // destroyed: leaves at the end of the frame
    // Flags set after AddComponent (which joins at once) take effect here, as do layer changes.
    if (collider.isTrigger != body.trigger || collider.isStatic ||
        LayerBit(body.object->layer()) != body.layerBit || collider.excludeLayers != body.exclude) {
      refiling.push_back(body.collider);
      continue;
    }
    const glm::vec3 before = body.shape.center;
    body.shape = collider.PlaceShape(collider.transform());
    const Aabb tight = BoundsOf(body.shape);
    // One that has not left its filed box is not touched; at rest it joins the fixed ones.
    if (Contains(body.bounds, tight)) continue;
    body.bounds = FiledBounds(tight, body.shape.center - before);
    if (body.leaf)
      solo_->Update(body);
    else
      broadphase_->setAabb(body.proxy, ToBullet(body.bounds.min), ToBullet(body.bounds.max),
                           dispatcher_.get());
    FindSoloPairs(body);
  }
  // Filed again under the new flags: the join number stays, its pairs are made anew.
  for (Collider* collider : refiling) {
    Unfile(*collider);
    File(*collider);
  }
}

void PhysicsWorld::FindContacts() {
  contacts_.clear();
  // The pair cache keeps a pair while the two filed boxes touch, which they do all the while
  // the shapes overlap: the step number stored on the pair tells a new overlap from one that
  // goes on. A pair made anew holds 0, which is never the number of a previous step. (Bullet's
  // hashed pair cache zeroes m_internalTmpValue when it makes a pair and carries it along when
  // pairs move; only the dispatcher's narrowphase uses it, and this world never runs that.)
  stepNumber_ = stepNumber_ == std::numeric_limits<int>::max() ? 2 : stepNumber_ + 1;
  btBroadphasePairArray& pairs = pairCache_->getOverlappingPairArray();
  constexpr int kAhead = 8;  // the walk waits on memory: ask for later pairs' proxies and bodies
  for (int i = 0; i < pairs.size(); ++i) {
    if (i + kAhead < pairs.size()) {
      __builtin_prefetch(pairs[i + kAhead].m_pProxy0);
      __builtin_prefetch(pairs[i + kAhead].m_pProxy1);
    }
    if (i + kAhead / 2 < pairs.size()) {
      __builtin_prefetch(pairs[i + kAhead / 2].m_pProxy0->m_clientObject);
      __builtin_prefetch(pairs[i + kAhead / 2].m_pProxy1->m_clientObject);
    }
    btBroadphasePair& pair = pairs[i];
    const PhysicsBody& a = BodyOf(pair.m_pProxy0);
    const PhysicsBody& b = BodyOf(pair.m_pProxy1);
    if (!a.live || !b.live || a.object == b.object || !Overlaps(a.shape, b.shape)) continue;
    const bool entered = pair.m_internalTmpValue != stepNumber_ - 1;
    pair.m_internalTmpValue = stepNumber_;
    if (a.trigger) contacts_.push_back({a.collider, b.collider, a.serial, b.serial, entered});
    if (b.trigger) contacts_.push_back({b.collider, a.collider, b.serial, a.serial, entered});
  }
  stats_ = {pairs.size() + FindSoloContacts(), static_cast<int>(contacts_.size())};
}

// A pair with a solo body is made when either filed box changes (the broadphase's own pairs
// are made by Bullet), under the same rules as the pair cache's.
void PhysicsWorld::FindSoloPairs(const PhysicsBody& body) {
  solo_->ForEachTouching(*broadphase_, body, [&](const PhysicsBody& other) {
    if (Meets(body, other)) soloPairs_->Add(body, other);
  });
}

// Pairs with a solo body keep their last step of overlap as the pair cache's do; a collider
// filed again (new flags, or back in the world) has new pairs, so it is entered again.
int PhysicsWorld::FindSoloContacts() {
  return soloPairs_->Walk([&](SoloPairs::Pair& pair, const PhysicsBody& a, const PhysicsBody& b) {
    if (!a.live || !b.live || a.object == b.object || !Overlaps(a.shape, b.shape)) return;
    const bool entered = pair.lastStep != stepNumber_ - 1;
    pair.lastStep = stepNumber_;
    if (a.trigger) contacts_.push_back({a.collider, b.collider, a.serial, b.serial, entered});
    if (b.trigger) contacts_.push_back({b.collider, a.collider, b.serial, a.serial, entered});
  });
}

void PhysicsWorld::Notify(const Contact& contact, bool enter) {
  // Still the same two colliders in the world: neither destroyed, switched off nor rejoined.
  const auto stillThere = [&] {
    return contact.trigger->isInWorld() && contact.trigger->serial_ == contact.triggerSerial &&
           contact.other->isInWorld() && contact.other->serial_ == contact.otherSerial;
  };
  GameObject& object = contact.trigger->gameObject();
  const size_t count = object.components().size();  // components added by a callback wait
  // The first component is always the Transform, which has nothing to hear; nor has a collider.
  for (size_t i = 1; i < count && i < object.components().size(); ++i) {
    if (!stillThere()) return;
    Component& component = *object.components()[i];
    if (&component == contact.trigger || !component.isActiveAndEnabled()) continue;
    Collider& other = *contact.other;
    if (enter)
      Engine::Guard(component, "OnTriggerEnter", [&] { component.OnTriggerEnter(other); });
    else
      Engine::Guard(component, "OnTriggerStay", [&] { component.OnTriggerStay(other); });
  }
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, uint32_t layerMask) const {
  const float length = glm::length(direction);
  if (!(length > 0) || !(maxDistance >= 0) || !std::isfinite(maxDistance)) return std::nullopt;
  const glm::vec3 unit = direction / length;
  NearestOnRay nearest(origin, unit, maxDistance, layerMask);
  broadphase_->rayTest(ToBullet(origin), ToBullet(origin + unit * maxDistance), nearest);
  solo_->RayTest(ToBullet(origin), ToBullet(origin + unit * maxDistance), nearest,
                 [&](const PhysicsBody& body) { nearest.Consider(body); });
  if (nearest.hit) nearest.hit->point = origin + unit * nearest.hit->distance;
  return nearest.hit;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   uint32_t layerMask) const {
  TouchingSphere touching;
  touching.sphere.center = center;
  touching.sphere.radius = std::max(0.0f, radius);
  touching.layerMask = layerMask;
  const Aabb bounds = BoundsOf(touching.sphere);
  broadphase_->aabbTest(ToBullet(bounds.min), ToBullet(bounds.max), touching);
  solo_->AabbTest(ToBullet(bounds.min), ToBullet(bounds.max),
                  [&](const PhysicsBody& body) { touching.Consider(body); });
  return touching.found;
}

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance, uint32_t layerMask) {
  return Engine::Current().Service<PhysicsWorld>().Raycast(origin, direction, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask) {
  return Engine::Current().Service<PhysicsWorld>().OverlapSphere(center, radius, layerMask);
}

}  // namespace vantle
