#include "app/NewcomerAutoplay.h"

#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "app/Autoplay.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/EnemyAI.h"
#include "gameplay/FirstMinimum.h"
#include "gameplay/MyPlayer.h"
#include "gameplay/Soldier.h"
#include "platform/objects/Clock.h"
#include "platform/objects/Random.h"
#include "platform/objects/Transform.h"
#include "ui/FailedScreen.h"
#include "ui/MenuScreen.h"
#include "ui/VictoryScreen.h"

namespace vantle {

float NewcomerAutoplay::LookSeconds(const UiWindow* screen) const {
  if (dynamic_cast<const MenuScreen*>(screen))
    return tapped_ ? Random::Range(MinimumMenuSeconds, MaximumMenuSeconds)
                   : Random::Range(MinimumFirstLookSeconds, MaximumFirstLookSeconds);
  if (dynamic_cast<const VictoryScreen*>(screen) || dynamic_cast<const FailedScreen*>(screen))
    return Random::Range(MinimumEndSeconds, MaximumEndSeconds);
  return 0;  // nothing there to tap
}

glm::vec2 NewcomerAutoplay::Stick(MyPlayer& leader, const RunLevel* run) {
  const double now = Time::time();
  // On a run it aims further up the track by what it walks in its reaction time, so that the
  // place it saw is still ahead when it acts.
  const std::optional<glm::vec3> goal =
      Delayed(run ? run_.Goal(*run, leader, leader.speed() * static_cast<float>(ReactionSeconds))
                  : Chase(leader, now),
              now);
  return Wobbled(goal ? Autoplay::StickTowards(leader, *goal) : glm::vec2(0, 0), now);
}

void NewcomerAutoplay::Rest() {
  target_.Reset();
  thinkAt_ = 0;
  seen_.clear();
}

std::optional<glm::vec3> NewcomerAutoplay::Chase(const MyPlayer& leader, double now) {
  const AiManager* registry = AiManager::TryInstance();
  if (!registry) return std::nullopt;
  if (now >= thinkAt_) {
    target_ = LookRound(leader, *registry);
    thinkAt_ = now + Random::Range(MinimumThinkSeconds, MaximumThinkSeconds);
  }
  if (const Transform* target = target_.Get()) return target->position();
  return std::nullopt;
}

// The nearest of whatever looks worth going for, in a straight line, as it looks on screen.
Ref<Transform> NewcomerAutoplay::LookRound(const Player& leader, const AiManager& registry) const {
  const glm::vec3 at = leader.transform().position();
  const int32_t army = leader.ArmySize();
  const Colors own = leader.currentColor;
  Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  auto consider = [&](const Component* found) {
    if (!found) return;
    const float distance = glm::distance(found->transform().position(), at);
    if (distance < bestDistance) {
      best = &found->transform();
      bestDistance = distance;
    }
  };
  consider(Nearest(registry.soldiers, at, [](const Soldier& s) {
    return s.currentColor == Colors::NEUTRAL && s.currentSoldierState == Soldier::SoldierState::IDLE;
  }));
  // Half the health looks like enough: it goes before it has gathered all it takes.
  consider(Nearest(registry.buildings, at, [&](const Building& b) {
    return b.currentColor == Colors::NEUTRAL && army > 0 && 2 * army >= b.CurrentHealth();
  }));
  consider(Nearest(registry.buildings, at, [&](const Building& b) {
    return b.currentColor != own && b.currentColor != Colors::NEUTRAL && army >= FewSoldiers;
  }));
  consider(Nearest(registry.buildings, at,
                   [&](const Building& b) { return b.currentColor == own && b.StationedCount() > 0; }));
  // With no army of its own there is nothing to fight a rival with, as its number says.
  consider(Nearest(registry.enemyAis, at, [&](const EnemyAI& r) {
    return army > 0 && r.enabled() && r.ArmySize() > 0 &&
           glm::distance(r.transform().position(), at) < NearRival;
  }));
  return Ref<Transform>(best);
}

// The place it saw `ReactionSeconds` ago (nowhere before its first reaction on a level).
std::optional<glm::vec3> NewcomerAutoplay::Delayed(const std::optional<glm::vec3>& goal, double now) {
  seen_.push_back({now, goal});
  const double due = now - ReactionSeconds;
  while (seen_.size() > 1 && seen_[1].at <= due) seen_.pop_front();
  return seen_.front().at <= due ? seen_.front().goal : std::nullopt;
}

// Turned by a lean that eases from one drawn angle to the next.
glm::vec2 NewcomerAutoplay::Wobbled(glm::vec2 stick, double now) {
  if (now >= wobbleUntil_) {
    wobbleFrom_ = wobbleTo_;
    wobbleTo_ = glm::radians(Random::Range(-WobbleDegrees, WobbleDegrees));
    wobbleSince_ = now;
    wobbleUntil_ = now + Random::Range(MinimumWobbleSeconds, MaximumWobbleSeconds);
  }
  const float t = static_cast<float>((now - wobbleSince_) / (wobbleUntil_ - wobbleSince_));
  const float angle = glm::mix(wobbleFrom_, wobbleTo_, glm::smoothstep(0.0f, 1.0f, t));
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return {stick.x * c - stick.y * s, stick.x * s + stick.y * c};
}

}  // namespace vantle
