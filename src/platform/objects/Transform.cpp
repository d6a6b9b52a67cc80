/*
 * Holds each object's position, rotation and scale relative to its parent and derives the world
 * matrix and rotation from them on demand. Setters write local values and mark the transform and
 * its descendants dirty; a world read recomputes from the parent chain and caches the result.
 * World setters convert into the parent's space and then go through the local ones. SetParent
 * checks the request, relinks the transform through Unlink and Link, and restores the world pose
 * if asked.
 */
#include "platform/objects/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/objects/Engine.h"

namespace vantle {

glm::quat QuatFromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  // Roll about z acts first, then pitch about x, then yaw about y; (0, 90, 0) turns +z onto +x.
  return glm::normalize(glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z)));
}

glm::vec3 EulerFromQuat(const glm::quat& rotation) {
  float yaw = 0, pitch = 0, roll = 0;
  // Takes the angles out in the same order, but not always as they were set: a yaw of 270 reads
  // back as about -90.
  glm::extractEulerAngleYXZ(glm::mat4_cast(rotation), yaw, pitch, roll);
  return glm::degrees(glm::vec3(pitch, yaw, roll));
}

glm::quat LookRotation(const glm::vec3& forward) {
  // An up vector parallel to the view gives no sideways axis, so within about 0.8 degrees of
  // vertical +z is used instead. `forward` must have length 1 for the test to hold.
  const glm::vec3 up = std::abs(forward.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // quatLookAtLH builds a rotation that maps +z onto `forward`, matching Transform::forward().
  return glm::quatLookAtLH(forward, up);
}

Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

// Recompute cleans the parents first, so a clean transform does not sit under a dirty one; the
// early return depends on that.
void Transform::MarkDirty() {
  if (dirty_) return;  // a dirty transform's children are dirty already
  dirty_ = true;
  for (Transform* child : children_) child->MarkDirty();
}

void Transform::Recompute() const {
  // Translation * rotation * scale, composed directly (the same values as multiplying the
  // three out): the rotation's columns scaled, the position last. Every moving object's
  // colliders and drawing read this each frame.
  glm::mat4 local = glm::mat4_cast(localRotation_);
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  local[3] = glm::vec4(localPosition_, 1);
  if (parent_) {
    world_ = parent_->localToWorldMatrix() * local;
    // Kept apart from the matrix because its columns also carry scale; normalizing stops rounding
    // errors from growing down the chain.
    worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

const glm::mat4& Transform::localToWorldMatrix() const {
  if (dirty_) Recompute();
  return world_;
}

void Transform::SetLocalPosition(const glm::vec3& position) {
  localPosition_ = position;
  MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
  localRotation_ = glm::normalize(rotation);
  MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
  localScale_ = scale;
  MarkDirty();
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation_); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

glm::quat Transform::rotation() const {
  if (dirty_) Recompute();
  return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
  glm::vec3 scale = localScale_;
  // Multiplies per axis and ignores rotation, so it is exact only while the rotations in the chain
  // do not mix differently scaled axes.
  for (const Transform* at = parent_; at; at = at->parent_) scale *= at->localScale_;
  return scale;
}

void Transform::SetPosition(const glm::vec3& position) {
  if (parent_)
    SetLocalPosition(glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(position, 1)));
  else
    SetLocalPosition(position);
}

void Transform::SetRotation(const glm::quat& rotation) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

void Transform::SetForward(const glm::vec3& direction) {
  if (glm::length(direction) < 1e-6f) return;
  SetRotation(LookRotation(glm::normalize(direction)));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 direction = target - position();
  if (glm::length(direction) < 1e-6f) return;
  direction = glm::normalize(direction);
  glm::vec3 up = worldUp;
  if (std::abs(glm::dot(direction, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  SetRotation(glm::quatLookAtLH(direction, up));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1));
}

Transform& Transform::root() {
  Transform* at = this;
  while (at->parent_) at = at->parent_;
  return *at;
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// A transform counts as its own child here, which lets SetParent refuse to put one under itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* at = this; at; at = at->parent_)
    if (at == &ancestor) return true;
  return false;
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* at = this;
  size_t begin = 0;
  while (at && begin <= path.size()) {
    // For "Arm/Hand" the first step is characters 0 to 2 and the second starts at 4; begin then
    // becomes 9, past the size of 8, and the loop ends. Only the first child with a matching name
    // is followed, even if a later one has the rest of the path.
    const size_t end = std::min(path.find('/', begin), path.size());
    const std::string step = path.substr(begin, end - begin);
    const Transform* next = nullptr;
    for (Transform* child : at->children_)
      if (!next && child->gameObject().name() == step) next = child;
    at = next;
    begin = end + 1;
  }
  return const_cast<Transform*>(at);
}

void Transform::Link(Transform* parent) {
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    gameObject().order_ = ++parent_->childrenLinked_;
  }
  // Cleared so that MarkDirty does not return early and reaches the children even if this
  // transform was dirty already.
  dirty_ = false;
  MarkDirty();
}

void Transform::Unlink() {
  if (parent_) std::erase(parent_->children_, this);
  parent_ = nullptr;
  dirty_ = false;
  MarkDirty();
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  Engine& engine = Engine::Current();
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("SetParent: '{}' cannot be put under its own descendant '{}'", name(), parent->name());
    return;
  }
  if (parent && engine.IsTemplate(parent->gameObject()) != engine.IsTemplate(gameObject())) {
    Log::Error("SetParent: '{}' and '{}' must both be templates or both scene objects", name(),
               parent->name());
    return;
  }
  // Read before relinking, since afterwards these would follow from the new parent.
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  const glm::vec3 worldScale = lossyScale();
  Transform* oldParent = parent_;
  Unlink();
  Link(parent);
  if (keepWorld) {
    SetPositionAndRotation(worldPosition, worldRotation);
    glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1);
    // Undoes the product in lossyScale: a world scale of 4 under a parent of scale 2 is stored as
    // 2.
    SetLocalScale(worldScale / glm::max(parentScale, glm::vec3(1e-6f)));
  }
  engine.Reparented(gameObject(), oldParent);
}

}  // namespace vantle
