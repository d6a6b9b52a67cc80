#include "flow/TempFinishLine.h"

#include "platform/objects/Engine.h"

namespace vantle {

namespace {

// Tied to no object: it touches nothing of the level after the wait.
Sequence RestartFromFirstScene(Ref<ParticleSystem> effect) {
  if (ParticleSystem* played = effect.Get()) played->Play();
  co_await WaitMs(TempFinishLine::RestartDelayMs);
  Scenes().LoadFirstScene();
}

}  // namespace

void TempFinishLine::Finish() { StartTimedSequence(RestartFromFirstScene(ps)); }

}  // namespace vantle
