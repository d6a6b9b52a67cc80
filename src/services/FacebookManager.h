#pragma once
// FacebookManager: starts the social network's SDK when created, reports the app active,
// pauses game time while the SDK covers the game, and sends the level-achieved event.

#include "core/Manager.h"

namespace vantle {

class FacebookManager : public Manager<FacebookManager> {
 public:
  void OnCreate() override;
  void InitCallback();
  // The SDK's hide/show handler: game time stops while the game is hidden.
  void OnHideUnity(bool isGameShown);
  // "fb_mobile_level_achieved" with "fb_level"; dropped while the SDK is not initialised.
  void RegisterCompletion(int level);

 private:
  void Activate();
};

}  // namespace vantle
