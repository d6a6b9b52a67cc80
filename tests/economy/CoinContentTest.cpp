// The coin services as the world scene configures them, with the shipped coin template.
#include <gtest/gtest.h>

#include "CoinFixture.h"
#include "SceneText.h"
#include "economy/EconomyTypes.h"
#include "platform/EngineRegistration.h"
#include "platform/content/ContentLibrary.h"
#include "platform/interface/Button.h"
#include "platform/render/Camera.h"

namespace vantle::testing {
namespace {

std::string ReadFile(const char* path) { return ReadText(path); }

// Loads `text` as a scene through the build list, with the game's content folder for its
// templates; the scene is active and awake after the first frame.
void Load(Engine& engine, const std::string& text) {
  RegisterEngineTypes();
  RegisterEconomyTypes();
  RegisterEconomyTypes();  // a second registration changes nothing
  SetContent(engine, std::make_unique<ContentLibrary>(engine, "content"));
  LoadSceneText(engine, ContentOf(engine), "Test", text, "Test.json", LoadSceneMode::Single,
                AssertNoProblems);
  engine.Frame(1.0 / 60);
  ASSERT_EQ(engine.scenes().GetActiveScene().name(), "Test");
}

Transform* Find(Engine& engine, const std::string& path) {
  for (GameObject* root : engine.scenes().GetActiveScene().GetRootGameObjects()) {
    if (root->name() == path) return &root->transform();
    const std::string prefix = root->name() + "/";
    if (path.rfind(prefix, 0) == 0) return root->transform().Find(path.substr(prefix.size()));
  }
  return nullptr;
}

TEST(CoinContent, TheWorldScreensPayTheVictoryRewardOntoTheCounter) {
  Engine engine;
  LogCapture log;
  Load(engine, ReadFile("tests/economy/content/WorldScreens.json"));
  const TextLabel& count =
      *Find(engine, "Screens/Coin Counter/Count")->gameObject().GetComponent<TextLabel>();
  EXPECT_EQ(count.text, "225");
  CoinFeedback& feedback = CoinFeedback::Instance();
  ASSERT_EQ(feedback.Entries().size(), 20u);
  EXPECT_FALSE(feedback.Entries().front()->gameObject().GetComponent<Image>()->raycastTarget);

  // As the victory screen pays: 20 coins from the local position of a widget of its own.
  CoinManager::Instance().EarnCoinFromPosition(20, {0, -250, 0}, false);
  for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
  EXPECT_EQ(CoinManager::Instance().coinCurrency.Value(), 245);
  EXPECT_EQ(count.text, "245");
  const glm::vec2 icon = CentreOf(*Find(engine, "Screens/Coin Counter/Icon"));
  for (const Ref<Transform>& coin : feedback.Entries()) {
    EXPECT_FALSE(coin->gameObject().activeSelf());
    EXPECT_LT(glm::length(CentreOf(*coin) - icon), 1.0f);  // landed on the icon
  }

  // A world point in the level starts its coins over that point of the screen.
  CoinManager::Instance().EarnCoinFromPosition(1, {0, 0, 0}, true);
  const glm::vec3 viewport = Camera::main()->WorldToViewportPoint({0, 0, 0});
  const glm::vec2 expected(viewport.x * 1080, viewport.y * 1920);
  EXPECT_LT(glm::length(CentreOf(*feedback.Entries().front()) - expected), 0.01f);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(CoinContent, ControlsReachTheWalletThroughTheirBindings) {
  Engine engine;
  Load(engine, R"({"objects": [
    {"name": "Services", "id": "services", "components": [{"type": "CoinManager"}]},
    {"name": "Cheats", "children": [
      {"name": "Earn", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": {"object": "services", "component": "CoinManager"}, "operation": "EarnCoins"}]}}]},
      {"name": "Spend", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": {"object": "services", "component": "CoinManager"}, "operation": "SpendCoins"}]}}]},
      {"name": "Reset", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": {"object": "services", "component": "CoinManager"}, "operation": "ResetCoins"},
        {"target": {"object": "services", "component": "CoinManager"}, "operation": "ResetEarnedCoinsInArea"},
        {"target": {"object": "services", "component": "CoinManager"}, "operation": "ResetEarnedCoinsInWorld"}]}}]}]}]})");
  CoinManager& wallet = CoinManager::Instance();
  auto click = [&](const char* name) {
    Find(engine, std::string("Cheats/") + name)->gameObject().GetComponent<Button>()->Click();
  };
  click("Earn");
  EXPECT_EQ(wallet.coinCurrency.Value(), 725);
  click("Earn");
  click("Spend");
  EXPECT_EQ(wallet.coinCurrency.Value(), 725);
  click("Reset");
  EXPECT_EQ(wallet.coinCurrency.Value(), 100);
  EXPECT_EQ(wallet.CoinEarnedThisArea(), 0);
  EXPECT_EQ(wallet.CoinEarnedThisWorld(), 0);
}

}  // namespace
}  // namespace vantle::testing
