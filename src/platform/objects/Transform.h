#pragma once
// Transform: an object's place in the hierarchy and in the world. y is up, the ground is the
// x-z plane; local forward is +z, up +y, right +x. World values are cached and recomputed
// after a change of this transform or of any parent.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/objects/Component.h"

namespace vantle {

// Euler angles in degrees, applied about z, then x, then y (roll, pitch, then yaw), so that
// {0, y, 0} is a plain turn on the ground.
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& rotation);
// The rotation that turns local forward (+z) onto the unit vector `forward`, keeping up as
// near +y as it can (+z when `forward` is vertical).
glm::quat LookRotation(const glm::vec3& forward);

class Transform final : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);

  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& position);
  void SetLocalRotation(const glm::quat& rotation);
  void SetLocalScale(const glm::vec3& scale);
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 localEulerAngles() const;

  glm::vec3 position() const;
  glm::quat rotation() const;
  // World scale ignoring shear (exact while rotated parents are scaled uniformly).
  glm::vec3 lossyScale() const;
  void SetPosition(const glm::vec3& position);
  void SetRotation(const glm::quat& rotation);
  void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  // Turns the object so that forward points along `direction` (ignored when it is zero).
  void SetForward(const glm::vec3& direction);
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
  void Translate(const glm::vec3& worldOffset) { SetPosition(position() + worldOffset); }

  const glm::mat4& localToWorldMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

  Transform* parent() const { return parent_; }
  Transform& root();
  // Moves this transform under `parent` (nullptr: to the top of its scene). With keepWorld
  // the world placement stays as it was; otherwise the local values do. Moving under a
  // descendant of itself is refused with a logged error. The object joins the parent's scene.
  void SetParent(Transform* parent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  bool IsChildOf(const Transform& ancestor) const;
  // The child of that name, or the descendant a path such as "Body/Hand" names.
  Transform* Find(const std::string& path) const;

 private:
  friend class Engine;
  friend class GameObject;

  void MarkDirty();
  void Recompute() const;
  // Hierarchy links only; Engine keeps scenes and activity in step.
  void Link(Transform* parent);
  void Unlink();

  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t childrenLinked_ = 0;  // gives each child linked its order_
  mutable glm::mat4 world_{1};
  mutable glm::quat worldRotation_{1, 0, 0, 0};
  mutable bool dirty_ = true;
};

}  // namespace vantle
