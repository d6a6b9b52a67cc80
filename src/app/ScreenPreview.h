#pragma once
// Shows one of the game's screens by name, for looking at it (--show-screen). It only switches
// what is shown: no transition of the game runs, nothing is paid or stored.

#include <string>
#include <vector>

namespace vantle {

// The names --show-screen accepts.
const std::vector<std::string>& ScreenNames();
// Shows the named screen once the game-flow controller has shown its first one. False until
// then (call it again next frame); true once shown or when the name is unknown.
bool PreviewScreen(const std::string& name);

}  // namespace vantle
