/*
 * Runs the app inside a browser page. The constructor replaces the app's preference store with one
 * that also reports the browser's storage state. Each frame takes in the page's insets and that
 * state, steps the app, then has changed files flushed and adds up the time spent. Probe turns the
 * current state into JSON text.
 */
#include "app/web/WebGame.h"

#include <emscripten.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/web/WebPreferences.h"
#include "app/web/WebStorage.h"
#include "gameplay/MyPlayer.h"
#include "platform/interface/TextLabel.h"
#include "platform/store/Preferences.h"
#include "platform/store/SqlitePreferences.h"

namespace vantle {

WebGame::WebGame(AppOptions options) : app_(std::move(options)) {
  // The same file under a store that knows whether the browser keeps it; the app's own store
  // lets go of the file (and its lock) first.
  Engine& engine = app_.engine();
  Preferences::SetStore(engine, nullptr);
  auto store = std::make_unique<WebPreferences>(std::make_unique<SqlitePreferences>(app_.PreferencesPath()));
  // The engine takes ownership below; this plain pointer stays for the state update in each frame.
  store_ = store.get();
  store_->Follow(WebStorage::State());
  Preferences::SetStore(engine, std::move(store));
}

bool WebGame::Frame() {
  const double begin = emscripten_get_now();
  FollowSafeInsets();  // the canvas's size and pixel ratio the app takes from SDL's window
  // Read before the step, so the game works with the current state; the flush comes after it to
  // catch files written meanwhile.
  store_->Follow(WebStorage::State());
  const bool goOn = app_.RunFrame();
  WebStorage::FlushIfChanged();
  const double spent = emscripten_get_now() - begin;
  ++frames_;
  frameMilliseconds_ += spent;
  worstMilliseconds_ = std::max(worstMilliseconds_, spent);
  return goOn;
}

const char* WebGame::Probe(int what) {
  // 1 and any unlisted number give the frame cost. The text is kept in a member because a pointer
  // into a temporary would dangle on return.
  probe_ = what == 0 ? ShownTexts() : what == 2 ? LeaderPlace() : what == 3 ? ScreenShown() : FrameCost();
  return probe_.c_str();
}

std::string WebGame::ShownTexts() {
  nlohmann::json texts = nlohmann::json::array();
  for (const TextLabel* label : app_.engine().FindAll<TextLabel>())
    if (label->isActiveAndEnabled() && !label->text.empty()) texts.push_back(label->text);
  return texts.dump();
}

std::string WebGame::LeaderPlace() {
  const MyPlayer* leader = MyPlayer::instance.Get();
  if (!leader) return "null";
  const glm::vec3 at = leader->transform().position();
  return nlohmann::json::array({at.x, at.z}).dump();
}

void WebGame::FollowSafeInsets() {
  float edges[4] = {};  // left, right, top, bottom, as the page's safeInsets() lists them
  // The shift turns a byte address into a float index: address 64 is element 16. A missing
  // function or edge counts as 0, and negative values become 0.
  EM_ASM(
      {
        const edges = Module.vantleSafeInsets ? Module.vantleSafeInsets() : [];
        for (let i = 0; i < 4; ++i) HEAPF32[($0 >> 2) + i] = Math.max(edges[i] || 0, 0);
      },
      edges);
  app_.engine().screen().safeInsets = {edges[0], edges[1], edges[2], edges[3]};
}

std::string WebGame::ScreenShown() {
  const Engine::Screen& screen = app_.engine().screen();
  const Engine::Screen::Insets& insets = screen.safeInsets;
  return nlohmann::json{{"width", screen.width},
                        {"height", screen.height},
                        {"pixelScale", screen.pixelScale},
                        {"safeInsets", {insets.left, insets.right, insets.top, insets.bottom}},
                        {"frames", frames_}}
      .dump();
}

std::string WebGame::FrameCost() const {
  // Before the first frame the mean is 0, which avoids dividing by zero.
  const double mean = frames_ ? frameMilliseconds_ / frames_ : 0;
  return nlohmann::json{
      {"frames", frames_}, {"totalMs", frameMilliseconds_}, {"meanMs", mean}, {"worstMs", worstMilliseconds_}}
      .dump();
}

void WebGame::SaveAndFlush() {
  // Saving comes first: the flush copies files, so changes still pending in the store would miss
  // it.
  Preferences::StoreOf(app_.engine()).Save();
  WebStorage::Flush();
}

}  // namespace vantle
