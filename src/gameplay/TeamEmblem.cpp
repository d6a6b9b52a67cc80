#include "gameplay/TeamEmblem.h"

#include "gameplay/Building.h"
#include "gameplay/Player.h"
#include "gameplay/TeamColors.h"

namespace vantle {

void TeamEmblem::OnCreate() {
  building_ = Ref<Building>(GetComponentInParent<Building>());
  player_ = Ref<Player>(GetComponentInParent<Player>());
}

Colors TeamEmblem::OwnerColor() const {
  if (const Building* building = building_.Get()) return building->currentColor;
  if (const Player* player = player_.Get()) return player->currentColor;
  return Colors::NEUTRAL;
}

void TeamEmblem::OnUpdate() {
  const Colors team = OwnerColor();
  if (shown_ != team) Show(team);
}

void TeamEmblem::Show(Colors team) {
  // Taken as shown first: a configuration mistake below is then logged once, not every frame.
  shown_ = team;
  SpriteRenderer& picture = *sprite;
  picture.sprite = ColorEntry(emblems, team);
  picture.color = ColorEntry(TeamColors().TextConfig, team);
}

}  // namespace vantle
