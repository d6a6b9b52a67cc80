#pragma once
// A headless world for the coin tests: a canvas of 1080 x 1920 units on the default
// 540 x 960 screen, a coin counter in its top-right corner and the coin fly effect with its
// template coin; or the same effect on plain objects, without any layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "ObjectTree.h"
#include "Recorder.h"
#include "economy/CoinFeedback.h"
#include "economy/CoinManager.h"
#include "economy/CoinWidget.h"
#include "economy/InterfacePosition.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Image.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/TextLabel.h"
#include "platform/motion/Tween.h"
#include "platform/store/Preferences.h"

namespace vantle::testing {

// Notes the balance at every change of the wallet.
class BalanceLog : public Component {
 public:
  void Listen() { CoinManager::Instance().onCoinChange.Register(*this, &BalanceLog::Note); }
  void Note() {
    seen.push_back(CoinManager::Instance().coinCurrency.Value());
    frames.push_back(Time::frameCount());
  }
  std::vector<int32_t> seen;
  std::vector<uint64_t> frames;  // the frame of each change
};

// Notes the counter's shown count at every move of it, with its frame.
class CounterLog : public Component {
 public:
  void Listen(CoinWidget& widget) { widget.onShownChange.Register(*this, &CounterLog::Note); }
  void Note(int shown) {
    seen.push_back(shown);
    frames.push_back(Time::frameCount());
  }
  std::vector<int> seen;
  std::vector<uint64_t> frames;
};

inline RectTransform& Stretch(GameObject& object) {
  auto& layout = object.AddComponent<RectTransform>();
  layout.anchorMin = glm::vec2(0);
  layout.anchorMax = glm::vec2(1);
  layout.sizeDelta = glm::vec2(0);
  return layout;
}

struct CoinWorld {
  enum class Kind { Interface, Plain };

  Engine engine;
  GameObject* screens = nullptr;
  CoinWidget* widget = nullptr;
  TextLabel* label = nullptr;
  Tween* pulse = nullptr;
  Transform* destination = nullptr;
  CoinFeedback* feedback = nullptr;
  Transform* coin = nullptr;  // the template object of the pool
  BalanceLog* log = nullptr;
  CounterLog* counter = nullptr;  // the counter's moves

  explicit CoinWorld(int pool = 20, Kind kind = Kind::Interface) {
    screens = &CreateObject("Screens");
    screens->AddComponent<Canvas>();
    RectTransform& canvasLayout = screens->AddComponent<RectTransform>();
    MakeCounter();
    GameObject& effect = Child("Coin Feedback", *screens);
    GameObject& coinObject = Child("Coin", effect);
    if (kind == Kind::Interface) {
      Stretch(effect);
      Layout(coinObject, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0), glm::vec2(84));
      coinObject.AddComponent<Image>().sprite = "coin";
    } else {
      effect.transform().SetParent(nullptr);
      destination = &Child("Counter", effect).transform();
      destination->SetLocalPosition({400, 800, 0});
    }
    feedback = &effect.AddComponent<CoinFeedback>();
    feedback->canvas = canvasLayout;
    feedback->entryPrefab = coinObject.transform();
    feedback->quantity = pool;
    feedback->coinWidget = *widget;
    feedback->finalLocation = *destination;
    coin = &coinObject.transform();
    log = &CreateObject("Log").AddComponent<BalanceLog>();
    log->Listen();
    counter = &CreateObject("Counter Log").AddComponent<CounterLog>();
    counter->Listen(*widget);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
  }
  int32_t Balance() { return CoinManager::Instance().coinCurrency.Value(); }
  int32_t Credited() { return Balance() - 225; }
  // What the counter shows, as a number.
  int Shown() { return std::stoi(label->text); }
  std::vector<Transform*> Flying() {
    std::vector<Transform*> busy;
    for (const Ref<Transform>& entry : feedback->Entries())
      if (entry->gameObject().activeSelf()) busy.push_back(entry.Get());
    return busy;
  }
  // Steps until no coin is in the air (at most `limit` frames); the frames it took.
  int Settle(int limit = 300) {
    int frames = 0;
    while (!Flying().empty() && frames < limit) {
      Step();
      ++frames;
    }
    return frames;
  }

 private:
  // A counter in the top-right corner with its coin icon on the left: the destination.
  void MakeCounter() {
    GameObject& counter = Child("Coin Counter", *screens);
    Layout(counter, glm::vec2(1), glm::vec2(1), {-40, -60}, {320, 110});
    GameObject& icon = Child("Icon", counter);
    Layout(icon, {0, 0.5f}, glm::vec2(0.5f), {60, 0}, glm::vec2(84));
    GameObject& count = Child("Count", counter);
    Stretch(count);
    label = &count.AddComponent<TextLabel>();
    pulse = &count.AddComponent<Tween>();
    pulse->kind = TweenKind::Color;
    pulse->duration = 0.3f;
    widget = &counter.AddComponent<CoinWidget>();
    widget->coinText = *label;
    widget->scaleAnimation = *pulse;
    destination = &icon.transform();
  }
};

// The centre of an interface element, in canvas units.
inline glm::vec2 CentreOf(const Transform& element) {
  return element.gameObject().GetComponent<RectTransform>()->canvasRect().center();
}

}  // namespace vantle::testing
