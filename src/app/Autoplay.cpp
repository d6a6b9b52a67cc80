#include "app/Autoplay.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "flow/VantleController.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/EnemyAI.h"
#include "gameplay/FirstMinimum.h"
#include "gameplay/MyPlayer.h"
#include "gameplay/Soldier.h"
#include "platform/interface/Button.h"
#include "platform/interface/Input.h"
#include "platform/objects/Clock.h"
#include "platform/objects/Transform.h"
#include "platform/render/Camera.h"
#include "ui/FailedScreen.h"
#include "ui/InGameScreen.h"
#include "ui/MenuScreen.h"
#include "ui/VictoryScreen.h"

namespace vantle {

namespace {

void ClickButton(const Component& screen, const char* path) {
  if (Transform* found = screen.transform().Find(path))
    if (Button* button = found->gameObject().GetComponent<Button>()) button->Click();
}

}  // namespace

std::optional<glm::vec3> Autoplay::Target::Position() const {
  if (const Building* b = building.Get()) return b->transform().position();
  if (const Soldier* s = soldier.Get()) return s->transform().position();
  if (const Player* l = leader.Get()) return l->transform().position();
  return std::nullopt;
}

void Autoplay::Step() {
  Input::SetStick({0, 0});
  HandleScreens();
  if (!VantleController::GameplayRunning()) return;
  if (MyPlayer* leader = MyPlayer::instance.Get()) Play(*leader);
}

void Autoplay::HandleScreens() {
  const VantleController* controller = VantleController::Current();
  if (!controller) return;
  const UiWindow* screen = controller->currentScreen.Get();
  if (screen != screen_) {
    screen_ = screen;
    screenSince_ = Time::unscaledTime();
  }
  if (Time::unscaledTime() - screenSince_ < ScreenTapSeconds) return;
  if (dynamic_cast<const MenuScreen*>(screen)) {
    Input::SetStick({0, 1});  // moving the stick starts play
  } else if (const VictoryScreen* victory = dynamic_cast<const VictoryScreen*>(screen)) {
    ClickButton(*victory, "Content/Claim Button");
  } else if (const FailedScreen* failed = dynamic_cast<const FailedScreen*>(screen)) {
    ClickButton(*failed, "Content/Retry Button");
  }
  if (controller->currentScreen.Get() != screen) screen_ = nullptr;  // tapped through
}

void Autoplay::Play(Player& leader) {
  const double now = Time::time();
  if (now - decidedAt_ >= DecisionSeconds || !StillWorthIt(leader)) {
    target_ = Choose(leader);
    decidedAt_ = now;
  }
  if (const std::optional<glm::vec3> goal = target_.Position()) Steer(leader, *goal);
}

Autoplay::Target Autoplay::Choose(const Player& leader) const {
  const AiManager* registry = AiManager::TryInstance();
  if (!registry) return {};
  const glm::vec3 at = leader.transform().position();
  const int32_t army = leader.ArmySize();
  const Colors own = leader.currentColor;
  auto isOwn = [&](const Building& b) { return b.currentColor == own; };
  auto isRival = [&](const Building& b) {
    return b.currentColor != own && b.currentColor != Colors::NEUTRAL;
  };

  if (Building* b = Nearest(registry->buildings, at, [&](const Building& b) {
        return b.currentColor == Colors::NEUTRAL && army > 0 && b.CurrentHealth() <= army;
      }))
    return Target::To(*b);
  if (Building* b = Nearest(registry->buildings, at, [&](const Building& b) {
        return isRival(b) && army >= 2 && b.StationedCount() + 1 < army;
      }))
    return Target::To(*b);
  for (const Ref<EnemyAI>& rival : registry->enemyAis)
    if (EnemyAI* r = rival.Get(); r && r->ArmySize() > 0 && r->ArmySize() + 1 < army) return Target::To(*r);
  if (Building* b = Nearest(registry->buildings, at,
                            [&](const Building& b) { return isOwn(b) && b.StationedCount() >= 3; }))
    return Target::To(*b);
  if (Soldier* s = Nearest(registry->soldiers, at, [](const Soldier& s) {
        return s.currentColor == Colors::NEUTRAL && s.currentSoldierState == Soldier::SoldierState::IDLE;
      }))
    return Target::To(*s);
  if (Building* b = Nearest(registry->buildings, at,
                            [&](const Building& b) { return isOwn(b) && b.StationedCount() > 0; }))
    return Target::To(*b);
  if (Building* b = Nearest(registry->buildings, at, isOwn)) return Target::To(*b);
  return {};
}

bool Autoplay::StillWorthIt(const Player& leader) const {
  if (const Building* b = target_.building.Get()) {
    if (b->currentColor == Colors::NEUTRAL) return !leader.soldiers.empty() && b->instantValue >= 1;
    if (b->currentColor == leader.currentColor) return true;
    return b->StationedCount() < leader.ArmySize();
  }
  if (const Soldier* s = target_.soldier.Get()) return s->currentColor == Colors::NEUTRAL;
  if (const Player* rival = target_.leader.Get())
    return rival->enabled() && rival->ArmySize() < leader.ArmySize();
  return false;
}

void Autoplay::Steer(const Player& leader, const glm::vec3& goal) const {
  glm::vec3 toward = goal - leader.transform().position();
  toward.y = 0;
  if (glm::length(toward) < 0.3f) return;
  const Camera* camera = Camera::main();
  if (!camera) return;
  // The leader turns the stick by the camera's heading; undo that turn.
  const float heading = CameraHeading(camera->transform());
  const glm::vec3 stick = glm::angleAxis(-heading, glm::vec3(0, 1, 0)) * glm::normalize(toward);
  Input::SetStick({stick.x, stick.z});
}

}  // namespace vantle
