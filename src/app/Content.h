#pragma once
// Registers every type the game's files can name: the engine's, then each game folder's.

namespace vantle {

void RegisterTypes();

}  // namespace vantle
