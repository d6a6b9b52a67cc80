#include "gameplay/Player.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace vantle {

void Player::Lose() {
  SetEnabled(false);
  flag->gameObject().SetActive(true);
  Transform& labelHolder = label->transform().parent() ? *label->transform().parent() : label->transform();
  labelHolder.gameObject().SetActive(false);
  transform().SetRotation(glm::quat(1, 0, 0, 0));
  animator->SetBool("Lose", true);
}

}  // namespace vantle
