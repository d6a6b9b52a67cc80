/*
 * Hands out and retires slots in the one handle table, reusing the most recently freed slot first;
 * the generation tells its old holders from the new one.
 */
#include "platform/objects/Handle.h"

namespace vantle {

Handle HandleTable::Allocate(Object* object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = object;
  return {index, slots_[index].generation};
}

void HandleTable::Release(Handle handle) {
  if (!IsLive(handle)) return;  // released twice: at destruction after an earlier Destroy
  Slot& slot = slots_[handle.index];
  slot.object = nullptr;
  // A wrap from 4294967295 goes on to 1, because generation 0 means no object.
  if (++slot.generation == 0) slot.generation = 1;
  free_.push_back(handle.index);
}

}  // namespace vantle
