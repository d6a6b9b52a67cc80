#include "carrying/Brick.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "carrying/Backpack.h"
#include "core/DataManager.h"
#include "platform/objects/Clock.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Errors.h"
#include "platform/objects/Transform.h"

namespace vantle {

namespace {

// One step a frame: the shortest wait there is.
constexpr int kStepWaitMs = 1;
// Progress this close to 1 has arrived: a flight of `travelTime` seconds lands on the frame
// its time is up, not one later for a rounding error.
constexpr float kArrived = 1 - 1e-5f;

// No time has passed when a flight starts, so its first step (inside the starting call) is
// at progress 0; a flight of no length arrives at its next step.
float Advance(float t, float duration) { return duration > 0 ? t + Time::deltaTime() / duration : 1; }

// On the straight line from `start` to `end` at progress t, lifted by the arc.
glm::vec3 ArcPoint(const glm::vec3& start, const glm::vec3& end, float t, const GameplayData& tuning) {
  const float along = std::clamp(t, 0.0f, 1.0f);
  return glm::mix(start, end, along) + glm::vec3(0, 1, 0) * (tuning.curve.Evaluate(along) * tuning.maxY);
}

}  // namespace

void Brick::OnStart() { _gameData = DataManager::Instance()._gameData; }

const GameplayData& Brick::Tuning() {
  if (!_gameData) _gameData = DataManager::Instance()._gameData;  // sent before its first frame
  if (!_gameData || !_gameData->gameplayData) throw MissingReferenceError("Brick has no GameplayData");
  return *_gameData->gameplayData;
}

void Brick::SendToBackpack(Backpack& backpack, BrickAction onFinish) {
  collected = true;
  carried = false;
  currentPosition = static_cast<int>(backpack.itemsOnBackpack.size());
  backpack.itemsOnBackpack.push_back(Ref<Brick>(this));
  StartTimedSequence(
      FlyToBackpack(Ref<Brick>(this), Ref<Backpack>(backpack), std::move(onFinish), ++flight_));
}

void Brick::JumpToTransform(Transform& other, BrickAction onFinish) {
  collected = true;
  carried = false;
  currentPosition = -1;
  transform().SetParent(nullptr, true);
  StartTimedSequence(Jump(Ref<Brick>(this), Ref<Transform>(other), std::move(onFinish), ++flight_));
}

Sequence Brick::FlyToBackpack(Ref<Brick> self, Ref<Backpack> backpack, BrickAction onFinish, int flight) {
  const glm::vec3 start = self->transform().position();
  float t = 0;
  for (;;) {
    Brick& brick = *self;
    // The slot is looked up at every step: it moves with the backpack.
    const glm::vec3 slot = backpack->GetPositionOnBackpack(brick.currentPosition);
    brick.transform().SetPosition(ArcPoint(start, slot, t, brick.Tuning()));
    if (t >= kArrived) break;
    co_await WaitMs(kStepWaitMs);
    if (!self || !backpack || self->flight_ != flight) co_return;
    t = Advance(t, self->Tuning().travelTime);
  }
  Brick& brick = *self;
  Backpack& pack = *backpack;
  brick.transform().SetParent(&pack.transform(), true);
  brick.transform().SetPosition(pack.GetPositionOnBackpack(brick.currentPosition));
  brick.transform().SetLocalRotation(pack.GetRotationOnBackpack(brick.currentPosition));
  brick.carried = true;
  if (onFinish) onFinish(brick);
}

Sequence Brick::Jump(Ref<Brick> self, Ref<Transform> target, BrickAction onFinish, int flight) {
  const glm::vec3 start = self->transform().position();
  const glm::quat startRotation = self->transform().rotation();
  const glm::quat finalRotation = target->rotation();
  const float distance = glm::distance(start, target->position());
  glm::vec3 aim = target->position();
  float t = 0;
  for (;;) {
    Brick& brick = *self;
    if (const Transform* place = target.Get()) aim = place->position();  // gone: its last place
    brick.transform().SetPosition(ArcPoint(start, aim, t, brick.Tuning()));
    brick.transform().SetRotation(glm::slerp(startRotation, finalRotation, std::clamp(t, 0.0f, 1.0f)));
    if (t >= kArrived) break;
    co_await WaitMs(kStepWaitMs);
    if (!self || self->flight_ != flight) co_return;
    t = Advance(t, self->Tuning().travelTime * distance);
  }
  Brick& brick = *self;
  brick.transform().SetRotation(finalRotation);
  if (onFinish) onFinish(brick);
}

}  // namespace vantle
