#pragma once
// Registers what binds the moments of play to the effects: the world's moment feedback, the
// soldier's fight sound, the failure squash, a building's capture animation and a beaten
// leader's fall (calling it again changes nothing).

namespace vantle {

void RegisterFeedbackTypes();

}  // namespace vantle
