/*
 * Keeps an engine's preference store in an engine service; the slot starts with an in-memory store
 * and is never left null, so StoreOf dereferences it unchecked.
 */
#include "platform/store/Preferences.h"

#include "platform/store/MemoryPreferences.h"

namespace vantle::Preferences {

namespace {
struct StoreSlot : EngineService {
  explicit StoreSlot(Engine&) : store(std::make_unique<MemoryPreferences>()) {}
  std::unique_ptr<PreferenceStore> store;
};
}  // namespace

PreferenceStore& StoreOf(Engine& engine) { return *engine.Service<StoreSlot>().store; }

void SetStore(Engine& engine, std::unique_ptr<PreferenceStore> store) {
  // Destroys the previous store, so references obtained earlier from StoreOf must not be used
  // afterwards.
  engine.Service<StoreSlot>().store = store ? std::move(store) : std::make_unique<MemoryPreferences>();
}

}  // namespace vantle::Preferences
