#pragma once
// FightSound: on the soldier template, the sound of the fights its soldier starts, heard from
// the soldier (each fight is started by one of its two soldiers, so it sounds once).

#include <string>

#include "platform/objects/Component.h"

namespace vantle {

class Soldier;

class FightSound : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("sound", sound);
  }

  void OnCreate() override;  // listens to its soldier
  void Play(Soldier* opponent);

  std::string sound = "Fight";
};

}  // namespace vantle
