#pragma once
// What a "back" press does where the game is: Escape (or a phone's back key, or a
// controller's B or Back) and a controller's Start. A popup or settings panel that is up
// takes the press itself (it reads Key::Escape, which all of them feed), except the quit
// question, which Escape answers yes. Otherwise, in play either one pauses the game under the
// settings popup; on the menu Escape asks before the game ends (the quit popup) and, before
// the menu comes up, ends it at once (Start, like any key, starts play from the menu); over
// the victory and failure screens both do nothing, since a stray press there would throw the
// level's outcome away.

namespace vantle {

enum class BackAction { None, Pause, AskToQuit, Quit };

// `start`: the press came from a controller's Start.
BackAction ChooseBackAction(bool start);

// Queues the settings popup; shown over play, it stops game time until it closes.
void PauseUnderSettings();
// Queues the quit popup.
void AskBeforeQuitting();
// The quit popup's YES was pressed: the game ends (and saves) before its next frame.
bool QuitChosen();

}  // namespace vantle
