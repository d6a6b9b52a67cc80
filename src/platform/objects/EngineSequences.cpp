// Engine: per-frame and timed sequences, and operations invoked by name after a delay.
#include <algorithm>

#include "platform/objects/Engine.h"

namespace vantle {

namespace {
// A wait that ends on a frame boundary to within rounding counts as over on that frame.
constexpr double kClockSlack = 1e-7;
}  // namespace

// Stamped with the current frame: a wait begun in frame 10 is over in frame 11. The 0 is a
// deadline that this kind never reads.
WaitAwaiter WaitFrame() { return {{SequenceWait::Kind::Frame, Engine::Current().clock().frameCount, 0}}; }

WaitAwaiter WaitSeconds(float seconds) {
  const Clock& clock = Engine::Current().clock();
  return {{SequenceWait::Kind::ScaledTime, clock.frameCount, clock.time + seconds}};
}

// Measured on unscaled time. The double divisor keeps fractions: 250 gives 0.25 seconds, where
// integer division would give 0.
WaitAwaiter WaitMs(int milliseconds) {
  const Clock& clock = Engine::Current().clock();
  return {{SequenceWait::Kind::UnscaledTime, clock.frameCount, clock.unscaledTime + milliseconds / 1000.0}};
}

SequenceId StartTimedSequence(Sequence sequence) {
  return Engine::Current().StartTimedSequence(std::move(sequence));
}

bool Engine::IsDue(const SequenceWait& wait) const {
  // Tested before the clock, so even a wait of zero seconds lasts until the next frame.
  if (clock_.frameCount <= wait.frame) return false;
  switch (wait.kind) {
    case SequenceWait::Kind::Frame:
      return true;
    case SequenceWait::Kind::ScaledTime:
      // With a deadline of 2.5, a clock that rounding left at 2.49999995 becomes 2.50000005 here
      // and counts as due.
      return clock_.time + kClockSlack >= wait.until;
    case SequenceWait::Kind::UnscaledTime:
      return clock_.unscaledTime + kClockSlack >= wait.until;
  }
  return true;
}

SequenceId Engine::StartSequence(Component& owner, Sequence sequence) {
  if (!owner.isActiveAndEnabled()) {
    Log::Error("StartSequence: {} on '{}' is not active and enabled; the sequence was not started",
               TypeRegistry::NameOf(owner), owner.gameObject().name());
    return 0;
  }
  // Tells TearDown that this component may have sequences to stop; for others it skips the search.
  owner.wantsSequences_ = true;
  return Launch(frameSequences_, std::move(sequence), &owner);
}

SequenceId Engine::StartTimedSequence(Sequence sequence) {
  return Launch(timedSequences_, std::move(sequence), nullptr);
}

// Takes the coroutine handle over from `sequence`; from here the list entry owns it and Finish
// destroys it. Ids start at 1, so 0 means nothing was started. An id is returned even when the
// sequence ended in its first step.
SequenceId Engine::Launch(std::vector<SequenceEntry>& list, Sequence sequence, Component* owner) {
  Sequence::Handle handle = sequence.Release();
  if (!handle) return 0;
  const SequenceId id = nextSequence_++;
  list.push_back({id, handle, owner, owner ? owner->handle() : Handle{}});
  Resume(list, list.size() - 1);  // the first step runs inside the starting call
  return id;
}

void Engine::Resume(std::vector<SequenceEntry>& list, size_t index) {
  Sequence::Handle handle = list[index].handle;
  // While this is set, the stop functions only mark the entry. A sequence that stops itself would
  // otherwise destroy the coroutine frame it is executing in; the check after the step finishes it
  // instead.
  list[index].running = true;
  handle.resume();  // exceptions are caught by the promise
  // The list may have grown (and moved) while the step ran: look the entry up again.
  SequenceEntry& entry = list[index];
  entry.running = false;
  if (handle.done() || entry.stopped) Finish(entry);
}

// Reports an error that ended the sequence, then destroys the coroutine. The empty handle marks
// the entry as finished, which makes a second call harmless. The entry stays in the list, because
// callers may be looping over it, until RunSequences sweeps it out.
void Engine::Finish(SequenceEntry& entry) {
  if (!entry.handle) return;
  if (entry.handle.done() && entry.handle.promise().error) {
    const std::string type = entry.owner ? TypeRegistry::NameOf(*entry.owner) : std::string("TimedSequence");
    try {
      // Rethrown only to get at the message, and caught right here, so a failed sequence does not
      // end the frame.
      std::rethrow_exception(entry.handle.promise().error);
    } catch (const std::exception& error) {
      ReportError(type, "Sequence", error.what());
    } catch (...) {
      ReportError(type, "Sequence", "unknown exception");
    }
  }
  entry.handle.destroy();
  entry.handle = {};
}

void Engine::RunSequences(std::vector<SequenceEntry>& list) {
  const size_t count = list.size();  // sequences started now take their next step next frame
  for (size_t i = 0; i < count; ++i) {
    SequenceEntry& entry = list[i];
    if (!entry.handle) continue;
    if (entry.owner) {
      // The stored handle is checked before `owner` is dereferenced, because the component behind
      // that raw pointer may be gone.
      if (entry.stopped || !HandleTable::IsLive(entry.ownerHandle)) {
        Finish(entry);
        continue;
      }
      // The deadline does not move during the pause: a wait that runs out meanwhile resumes on the
      // first pass after the owner is active and enabled again.
      if (!entry.owner->isActiveAndEnabled()) continue;  // paused while switched off
    }
    if (!IsDue(entry.handle.promise().wait)) continue;
    Resume(list, i);
  }
  // Swept after the loop, so the indexes used by the loop and by Resume stay valid throughout.
  std::erase_if(list, [](const SequenceEntry& entry) { return !entry.handle; });
}

void Engine::StopSequence(SequenceId id) {
  for (auto* list : {&frameSequences_, &timedSequences_}) {
    for (SequenceEntry& entry : *list) {
      if (entry.id != id || !entry.handle) continue;
      entry.stopped = true;
      if (!entry.running) Finish(entry);
      return;
    }
  }
}

// Timed sequences have no owner, so only the per-frame list is searched.
void Engine::StopAllSequences(Component& owner) {
  for (SequenceEntry& entry : frameSequences_) {
    if (entry.owner != &owner || !entry.handle) continue;
    entry.stopped = true;
    if (!entry.running) Finish(entry);
  }
}

size_t Engine::RunningSequenceCount() const {
  size_t count = 0;
  for (auto* list : {&frameSequences_, &timedSequences_})
    count += static_cast<size_t>(std::count_if(list->begin(), list->end(), [](const SequenceEntry& entry) {
      return entry.handle && !entry.stopped;
    }));
  return count;
}

// ---- invoke ----

bool Engine::Invoke(Component& target, const std::string& operation, float seconds) {
  const OperationInfo* call = TypeRegistry::FindOperation(std::type_index(typeid(target)), operation);
  // Invoke has no value to pass on, so an operation that takes an argument is refused like an
  // unknown one.
  if (!call || call->argument != ArgumentKind::None) {
    Log::Error("Invoke: {} has no operation '{}'", TypeRegistry::NameOf(target), operation);
    return false;
  }
  // A negative delay counts as zero: -1 at time 3.0 in frame 10 is due at 3.0, and the frame stamp
  // holds it back until frame 11. Repeated calls add separate entries, and each one is run.
  invokes_.push_back(
      {Ref<Component>(target), operation, call, clock_.time + std::max(0.0f, seconds), clock_.frameCount});
  return true;
}

void Engine::CancelInvoke(Component& target, const std::string& operation) {
  std::erase_if(invokes_, [&](const InvokeEntry& entry) {
    // An empty name matches every pending operation of the target.
    return entry.target.handle() == target.handle() && (operation.empty() || entry.operation == operation);
  });
}

bool Engine::IsInvoking(const Component& target, const std::string& operation) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& entry) {
    return entry.target.handle() == target.handle() && (operation.empty() || entry.operation == operation);
  });
}

void Engine::RunInvokes() {
  // Take the due calls out first: a call may invoke again or cancel others.
  std::vector<InvokeEntry> due;
  std::erase_if(invokes_, [&](InvokeEntry& entry) {
    if (entry.target.IsEmpty()) return true;
    if (clock_.frameCount <= entry.frame || clock_.time + kClockSlack < entry.due) return false;
    due.push_back(std::move(entry));
    return true;
  });
  for (InvokeEntry& entry : due) {
    // Looked up again because an earlier call in this batch may have destroyed the target.
    Component* target = entry.target.Get();
    if (!target) continue;
    std::string entryPoint = "Invoke(" + entry.operation + ")";
    Guard(*target, entryPoint.c_str(), [&] { entry.call->call(*target, Argument{}); });
  }
}

}  // namespace vantle
