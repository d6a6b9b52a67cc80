/*
 * Plays the game one frame at a time by setting the stick and clicking buttons on the end screens.
 * Step clears the stick, lets HandleScreens tap, then hands the frame to the newcomer, to the run
 * track or to Play, the expert's game on an open level. Play keeps one target from frame to frame:
 * StillWorthIt decides whether it stands, Choose replaces it, and SteerTowards turns its position
 * into a stick push. WatchProgress has to run before these, since it sets the boldness that Safe
 * reads.
 */
#include "app/Autoplay.h"

#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "flow/RunLevel.h"
#include "flow/VantleController.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/EnemyAI.h"
#include "gameplay/FirstMinimum.h"
#include "gameplay/MyPlayer.h"
#include "gameplay/Soldier.h"
#include "platform/interface/Button.h"
#include "platform/interface/Input.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/objects/Clock.h"
#include "platform/objects/Random.h"
#include "platform/objects/Transform.h"
#include "platform/render/Camera.h"
#include "ui/FailedScreen.h"
#include "ui/InGameScreen.h"
#include "ui/MenuScreen.h"
#include "ui/VictoryScreen.h"

namespace vantle {

namespace {

// Metres from a rival leader within which its army fights ours, and a little more.
constexpr float kDangerDistance = MyPlayer::FightRange + 2;

int32_t BuildingsOf(const AiManager& registry, Colors color) {
  int32_t count = 0;
  for (const Ref<Building>& entry : registry.buildings)
    if (const Building* b = entry.Get(); b && b->currentColor == color) ++count;
  return count;
}

// A missing path or a missing button is passed over, so a screen without them simply stays up.
void ClickButton(const Component& screen, const char* path) {
  if (Transform* found = screen.transform().Find(path))
    if (Button* button = found->gameObject().GetComponent<Button>()) button->Click();
}

}  // namespace

std::optional<AutoplayProfile> AutoplayProfileNamed(std::string_view name) {
  if (name == "expert") return AutoplayProfile::Expert;
  if (name == "newcomer") return AutoplayProfile::Newcomer;
  return std::nullopt;
}

const char* AutoplayProfileName(AutoplayProfile profile) {
  return profile == AutoplayProfile::Newcomer ? "newcomer" : "expert";
}

// Target::To fills at most one of the references, so the order of these tests decides nothing. The
// result is empty when that reference no longer resolves or the plan is None, and Play then leaves
// the stick alone.
std::optional<glm::vec3> Autoplay::Target::Position() const {
  if (const Building* b = building.Get()) return b->transform().position();
  if (const Soldier* s = soldier.Get()) return s->transform().position();
  if (const Player* l = leader.Get()) return l->transform().position();
  return std::nullopt;
}

void Autoplay::Step() {
  // The stick starts each frame at rest, so a branch below that sets nothing leaves the leader
  // standing instead of repeating the last push.
  Input::SetStick({0, 0});
  HandleScreens();
  const bool newcomer = profile_ == AutoplayProfile::Newcomer;
  MyPlayer* leader = MyPlayer::instance.Get();
  // Returning here keeps what HandleScreens set, which is how the menu's push outlives this step.
  if (!VantleController::GameplayRunning() || !leader) {
    if (newcomer) newcomer_.Rest();
    return;
  }
  const RunLevel* run = FindFirst<RunLevel>();
  // The newcomer plays both kinds of level, so it is asked before the run level is looked at and
  // gets a null run on an open one.
  if (newcomer) {
    Input::SetStick(newcomer_.Stick(*leader, run));
  } else if (!run) {
    Play(*leader);
  } else if (const std::optional<glm::vec3> goal = run_.Goal(*run, *leader)) {
    SteerTowards(*leader, *goal);
  }
}

// The expert's glance is the same on every screen.
float Autoplay::LookSeconds(const UiWindow* screen) const {
  if (profile_ == AutoplayProfile::Newcomer) return newcomer_.LookSeconds(screen);
  return Random::Range(MinimumTapSeconds, MaximumTapSeconds);
}

void Autoplay::HandleScreens() {
  const VantleController* controller = VantleController::Current();
  if (!controller) return;
  const UiWindow* screen = controller->currentScreen.Get();
  // The stored pointer serves only as an identity and is never followed. The glance is drawn once
  // per screen: 1.0 s drawn at 20 s puts the first tap at 21 s. Unscaled time keeps it running
  // while game time is stopped.
  if (screen != screen_) {
    screen_ = screen;
    screenSince_ = Time::unscaledTime();
    tapAfter_ = LookSeconds(screen);
  }
  if (Time::unscaledTime() - screenSince_ < tapAfter_) return;
  if (dynamic_cast<const MenuScreen*>(screen)) {
    Input::SetStick({0, 1});  // moving the stick starts play
  } else if (const VictoryScreen* victory = dynamic_cast<const VictoryScreen*>(screen)) {
    ClickButton(*victory, "Content/Claim Button");
  } else if (const FailedScreen* failed = dynamic_cast<const FailedScreen*>(screen)) {
    ClickButton(*failed, "Content/Retry Button");
  } else {
    return;
  }
  newcomer_.Tapped();
  // While the same screen stays up, screen_ is kept and the tap repeats every frame. Once the
  // screen has changed, forgetting it gives the old screen a fresh glance should it come back.
  if (controller->currentScreen.Get() != screen) screen_ = nullptr;  // tapped through
}

void Autoplay::Play(Player& leader) {
  const AiManager* registry = AiManager::TryInstance();
  if (!registry) return;
  const double now = Time::time();
  WatchProgress(leader, *registry, now);
  // Only a waiting plan is thought over at decideAt_; the others last until StillWorthIt drops
  // them or giveUpAt_ comes. A wait chosen at 10 s is reconsidered after 10.35 to 10.65 s, a hunt
  // at 18 s. Without a plan, StillWorthIt is false and Choose runs every frame.
  const bool waiting = target_.plan == Plan::Wait && now >= decideAt_;
  if (waiting || now >= giveUpAt_ || !StillWorthIt(leader, *registry)) {
    target_ = Choose(leader, *registry);
    decideAt_ = now + Random::Range(MinimumDecisionSeconds, MaximumDecisionSeconds);
    giveUpAt_ = now + LongestPlanSeconds;
  }
  if (const std::optional<glm::vec3> goal = target_.Position()) SteerTowards(leader, *goal);
}

// Progress: a building more than at the last look, or a rival fewer. Without any for a while
// the leader grows bold (see Choose).
void Autoplay::WatchProgress(const Player& leader, const AiManager& registry, double now) {
  const int32_t buildings = BuildingsOf(registry, leader.currentColor);
  const size_t rivals = registry.enemyAis.size();
  // A different registry means another level, which restarts the patience clock even when the
  // counts are no better.
  if (!(level_ == registry.handle()) || buildings > buildings_ || rivals < rivals_) {
    level_ = registry.handle();
    progressAt_ = now;
  }
  // The counts follow the latest look down as well as up, so a building lost and retaken (3, 2, 3)
  // counts as progress.
  buildings_ = buildings;
  rivals_ = rivals;
  bold_ = now - progressAt_ > PatienceSeconds;
}

// The distance is measured from the rival to the place, not to the leader. Equal armies count as
// danger: with 5 soldiers a rival of 5 nearby rules the place out, one of 4 does not, and one with
// none never does.
bool Autoplay::Safe(const AiManager& registry, const Component& place, int32_t army) const {
  if (bold_) return true;
  for (const Ref<EnemyAI>& entry : registry.enemyAis)
    if (const EnemyAI* rival = entry.Get();
        rival && rival->enabled() && rival->ArmySize() > 0 && rival->ArmySize() >= army &&
        glm::distance(rival->transform().position(), place.transform().position()) < kDangerDistance)
      return false;
  return true;
}

// The first test that finds something wins, and distance only ranks candidates within one test.
// Changing the order of the blocks therefore changes the bot's priorities.
Autoplay::Target Autoplay::Choose(const Player& leader, const AiManager& registry) const {
  const glm::vec3 at = leader.transform().position();
  const int32_t army = leader.ArmySize();
  const Colors own = leader.currentColor;
  auto isOwn = [&](const Building& b) { return b.currentColor == own; };
  auto isRival = [&](const Building& b) {
    return b.currentColor != own && b.currentColor != Colors::NEUTRAL;
  };
  auto safe = [&](const Component& place) { return Safe(registry, place, army); };

  if (Building* b = Nearest(registry.buildings, at, [&](const Building& b) {
        return b.currentColor == Colors::NEUTRAL && army > 0 && b.CurrentHealth() <= army && safe(b);
      }))
    return Target::To(Plan::TakeNeutral, *b);
  // The margin of one keeps the choice steady: an army of 10 starts a hunt on a rival of 8 or
  // fewer, while StillWorthIt lets it go on at 9 and ends it at 10.
  if (EnemyAI* r = Nearest(registry.enemyAis, at, [&](const EnemyAI& r) {
        return r.enabled() && r.ArmySize() > 0 && r.ArmySize() + 1 < army;
      }))
    return Target::To(Plan::Hunt, *r);
  if (Building* b = Nearest(registry.buildings, at, [&](const Building& b) {
        return isRival(b) && army >= 2 && b.StationedCount() + 1 < army && safe(b);
      }))
    return Target::To(Plan::Attack, *b);
  if (Building* b = Nearest(registry.buildings, at, [&](const Building& b) {
        return isOwn(b) && b.StationedCount() >= 3 && safe(b);
      }))
    return Target::To(Plan::Collect, *b);
  if (Soldier* s = Nearest(registry.soldiers, at, [&](const Soldier& s) {
        return s.currentColor == Colors::NEUTRAL && s.currentSoldierState == Soldier::SoldierState::IDLE &&
               safe(s);
      }))
    return Target::To(Plan::Gather, *s);
  // Fights trade one soldier for one: a rival that makes no more soldiers is worn down even
  // by a smaller army, while more come from home. Grown bold, any rival will do: a trade
  // sends it off to collect again, which opens the field.
  if (army >= MinimumRaid && BuildingsOf(registry, own) > 0)
    if (EnemyAI* r = Nearest(registry.enemyAis, at, [&](const EnemyAI& r) {
          return r.enabled() && r.ArmySize() > 0 &&
                 (bold_ || !AnyOfColor(registry.buildings, r.currentColor));
        }))
      return Target::To(Plan::Raid, *r);
  // Only buildings with one or two soldiers are left for this test, as three or more would have
  // matched the earlier Collect.
  if (Building* b = Nearest(registry.buildings, at,
                            [&](const Building& b) { return isOwn(b) && b.StationedCount() > 0 && safe(b); }))
    return Target::To(Plan::Collect, *b);
  if (Building* b = Nearest(registry.buildings, at, [&](const Building& b) { return isOwn(b) && safe(b); }))
    return Target::To(Plan::Wait, *b);
  return {};
}

// These tests are mostly looser than those in Choose, so a small change in numbers does not drop a
// plan just made. The references may have emptied since, hence the null checks.
bool Autoplay::StillWorthIt(const Player& leader, const AiManager& registry) const {
  const int32_t army = leader.ArmySize();
  auto safe = [&](const Component& place) { return Safe(registry, place, army); };
  const Building* b = target_.building.Get();
  const Soldier* s = target_.soldier.Get();
  const Player* rival = target_.leader.Get();
  switch (target_.plan) {
    case Plan::TakeNeutral:  // it stays while sending soldiers in, until the building falls
      return b && b->currentColor == Colors::NEUTRAL && army > 0 && b->instantValue >= 1 && safe(*b);
    case Plan::Hunt:
      return rival && rival->enabled() && rival->ArmySize() > 0 && rival->ArmySize() < army;
    // A raid needs MinimumRaid soldiers to start but goes on down to the last one, whatever the
    // rival's size.
    case Plan::Raid:
      return rival && rival->enabled() && rival->ArmySize() > 0 && army > 0;
    case Plan::Attack:
      return b && b->currentColor != leader.currentColor && b->currentColor != Colors::NEUTRAL &&
             b->StationedCount() < army && safe(*b);
    case Plan::Collect:
      return b && b->currentColor == leader.currentColor && b->StationedCount() > 0 && safe(*b);
    case Plan::Gather:
      return s && s->currentColor == Colors::NEUTRAL && safe(*s);
    // Danger is not asked about here, because Play reconsiders a wait within 0.65 s and Choose
    // tests it then.
    case Plan::Wait:
      return b && b->currentColor == leader.currentColor;
    case Plan::None:
      return false;
  }
  return false;
}

// Along the way over the ground a person would take: around buildings, not into them.
glm::vec3 Autoplay::NextCorner(const Player& leader, const glm::vec3& goal) {
  const glm::vec3 at = leader.transform().position();
  const std::vector<glm::vec3> path =
      Engine::Current().Service<NavigationSystem>().CalculatePath(leader.gameObject().scene(), at, goal);
  // Height is left out, so only ground distance decides whether a corner is passed. Corners at the
  // leader's feet are skipped; when none is left, or there is no path, the way is straight to the
  // goal.
  for (const glm::vec3& corner : path)
    if (glm::length(glm::vec2(corner.x - at.x, corner.z - at.z)) > CornerReached) return corner;
  return goal;
}

void Autoplay::SteerTowards(const Player& leader, const glm::vec3& goal) {
  if (const glm::vec2 stick = StickTowards(leader, goal); stick != glm::vec2(0, 0)) Input::SetStick(stick);
}

glm::vec2 Autoplay::StickTowards(const Player& leader, const glm::vec3& goal) {
  glm::vec3 toward = NextCorner(leader, goal) - leader.transform().position();
  toward.y = 0;
  // Corners from NextCorner are more than 0.5 m off, so only the goal itself can end the walk
  // here. The test also keeps a zero vector from being normalized below.
  if (glm::length(toward) < 0.3f) return {0, 0};
  const Camera* camera = Camera::main();
  if (!camera) return {0, 0};
  // The leader turns the stick by the camera's heading; undo that turn.
  const float heading = CameraHeading(camera->transform());
  // The result has length one, a full push. With a heading of 90 degrees, a goal along +x becomes
  // the stick (0, 1), straight ahead for the camera.
  const glm::vec3 stick = glm::angleAxis(-heading, glm::vec3(0, 1, 0)) * glm::normalize(toward);
  return {stick.x, stick.z};
}

}  // namespace vantle
