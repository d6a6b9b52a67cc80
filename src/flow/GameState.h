#pragma once
// The published state of the game. Nothing in play reads it: gameplay asks the game-flow
// controller which screen shows.

#include <cstdint>

namespace vantle {

enum class GameState : int32_t { MENU = 0, INGAME = 1, FAILED = 2, VICTORY = 3 };

}  // namespace vantle
