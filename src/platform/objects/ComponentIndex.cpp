#include "platform/objects/ComponentIndex.h"

#include <algorithm>

#include "platform/objects/GameObject.h"
#include "platform/objects/SceneManager.h"

namespace vantle {

void ComponentIndex::Add(Component& component) {
  if (component.indexBucket_ != Component::kNotIndexed) return;
  const uint32_t bucket = BucketOf(typeid(component));
  std::vector<Component*>& members = buckets_[bucket].members;
  if (members.empty()) ++refills_;
  component.indexBucket_ = bucket;
  component.indexSlot_ = static_cast<uint32_t>(members.size());
  members.push_back(&component);
  ++size_;
}

uint32_t ComponentIndex::BucketOf(const std::type_info& type) {
  if (const auto known = bucketAt_.find(&type); known != bucketAt_.end()) return known->second;
  // Two type_info objects may stand for one type (across shared libraries): the address is
  // only the quick way in.
  const auto [found, made] =
      bucketOf_.try_emplace(std::type_index(type), static_cast<uint32_t>(buckets_.size()));
  if (made) buckets_.emplace_back();
  bucketAt_.emplace(&type, found->second);
  return found->second;
}

ComponentIndex::Query& ComponentIndex::QueryFor(const std::type_info& type) const {
  if (const auto known = queryAt_.find(&type); known != queryAt_.end()) return *known->second;
  Query& query = queries_[std::type_index(type)];
  queryAt_.emplace(&type, &query);
  return query;
}

void ComponentIndex::Remove(Component& component) {
  if (component.indexBucket_ == Component::kNotIndexed) return;
  std::vector<Component*>& members = buckets_[component.indexBucket_].members;
  Component* last = members.back();
  members[component.indexSlot_] = last;
  last->indexSlot_ = component.indexSlot_;
  members.pop_back();
  component.indexBucket_ = Component::kNotIndexed;
  --size_;
}

void ComponentIndex::Clear() {
  for (Bucket& bucket : buckets_) {
    for (Component* member : bucket.members) member->indexBucket_ = Component::kNotIndexed;
    bucket.members.clear();
  }
  size_ = 0;
}

namespace {
// Up to this many candidates are put in order by sorting their keys; more, by walking the
// part of the hierarchy that leads to them, or the whole of the loaded scenes when at least
// one component in kWalkedFrom might match.
constexpr size_t kSortedAtMost = 16;
constexpr size_t kWalkedFrom = 4;

bool Before(const uint64_t* a, const uint64_t* aEnd, const uint64_t* b, const uint64_t* bEnd) {
  return std::lexicographical_compare(a, aEnd, b, bEnd);
}
}  // namespace

bool ComponentIndex::Reached(GameObject& object, const SceneManager& scenes) const {
  const uint64_t reached = 2 * lookups_;
  path_.clear();
  uint64_t answer = reached + 1;
  for (GameObject* at = &object;;) {
    if (at->lookupMark_ == reached || at->lookupMark_ == reached + 1) {
      answer = at->lookupMark_;
      break;
    }
    path_.push_back(at);
    // The walk stops at the first inactive object, even one whose children have not yet
    // heard of it, so every object up to the root is asked.
    if (!at->activeInHierarchy()) break;
    const Transform* parent = at->transform().parent();
    if (!parent) {
      const SceneManager::Record* scene = scenes.Find(at->scene());
      if (scene && scene->state == SceneManager::Record::State::Loaded) answer = reached;
      break;
    }
    at = &parent->gameObject();
  }
  for (GameObject* passed : path_) passed->lookupMark_ = answer;
  return answer == reached;
}

void ComponentIndex::Collect(const Query& query, const SceneManager& scenes) const {
  candidates_.clear();
  for (uint32_t id : query.matching)
    for (Component* member : buckets_[id].members)
      if (!member->IsDestroyed() && Reached(member->gameObject(), scenes)) candidates_.push_back(member);
}

void ComponentIndex::AppendKey(const Component& component, const SceneManager& scenes,
                               std::vector<uint64_t>& keys) {
  // Built from the object up, then turned round: the scene's place among the loaded scenes,
  // the place of each object from the root down among its siblings, then 0 (an object's own
  // components come before its children's, whose places are all above 0) and the component's
  // place on its object.
  const size_t begin = keys.size();
  const GameObject& object = component.gameObject();
  const auto& components = object.components();
  const auto position = std::find_if(components.begin(), components.end(),
                                     [&](const auto& held) { return held.get() == &component; });
  keys.push_back(static_cast<uint64_t>(position - components.begin()));
  keys.push_back(0);
  const GameObject* at = &object;
  for (; at->transform().parent(); at = &at->transform().parent()->gameObject()) keys.push_back(at->order_);
  keys.push_back(at->order_);
  keys.push_back(scenes.Find(at->scene())->loadOrder);
  std::reverse(keys.begin() + static_cast<std::ptrdiff_t>(begin), keys.end());
}

void ComponentIndex::SortByKeys(const SceneManager& scenes) const {
  keys_.clear();
  keyed_.clear();
  for (Component* candidate : candidates_) {
    const auto begin = static_cast<uint32_t>(keys_.size());
    AppendKey(*candidate, scenes, keys_);
    keyed_.push_back({begin, static_cast<uint32_t>(keys_.size()), candidate});
  }
  const uint64_t* data = keys_.data();
  std::sort(keyed_.begin(), keyed_.end(), [data](const Keyed& a, const Keyed& b) {
    return Before(data + a.begin, data + a.end, data + b.begin, data + b.end);
  });
  candidates_.clear();
  for (const Keyed& keyed : keyed_) candidates_.push_back(keyed.component);
}

template <typename Enters>
bool ComponentIndex::Gather(const GameObject& object, const Query& query, bool firstOnly,
                            Enters enters) const {
  if (!enters(object)) return false;
  for (const auto& component : object.components()) {
    const uint32_t bucket = component->indexBucket_;
    if (bucket != Component::kNotIndexed && query.isMatching[bucket] && !component->IsDestroyed()) {
      found_.push_back(component.get());
      if (firstOnly) return true;
    }
  }
  for (const Transform* child : object.transform().children())
    if (Gather(child->gameObject(), query, firstOnly, enters) && firstOnly) return true;
  return false;
}

template <typename Enters>
void ComponentIndex::GatherScenes(const Query& query, const SceneManager& scenes, bool firstOnly,
                                  Enters enters) const {
  for (uint32_t id : scenes.loadOrder_) {
    const SceneManager::Record& scene = scenes.records_[id - 1];
    if (scene.state != SceneManager::Record::State::Loaded) continue;
    for (const GameObject* root : scene.roots)
      if (Gather(*root, query, firstOnly, enters) && firstOnly) return;
  }
}

void ComponentIndex::Find(const Query& query, const SceneManager& scenes, bool firstOnly) const {
  found_.clear();
  size_t members = 0;
  for (uint32_t id : query.matching) members += buckets_[id].members.size();
  if (members == 0) return;
  ++lookups_;
  if (members > kSortedAtMost && members * kWalkedFrom >= size_) {
    GatherScenes(query, scenes, firstOnly,
                 [](const GameObject& object) { return object.activeInHierarchy(); });
    return;
  }
  Collect(query, scenes);
  if (candidates_.size() > kSortedAtMost) {
    // Every object marked as reached leads to a candidate, so the walk never enters one in
    // vain, and the first object it enters on each level is the way to the first candidate.
    const uint64_t reached = 2 * lookups_;
    GatherScenes(query, scenes, firstOnly,
                 [reached](const GameObject& object) { return object.lookupMark_ == reached; });
    return;
  }
  if (candidates_.size() > 1) SortByKeys(scenes);
  found_ = candidates_;
  if (firstOnly && found_.size() > 1) found_.resize(1);
}

Component* ComponentIndex::First(const Query& query, const SceneManager& scenes) const {
  Find(query, scenes, true);
  return found_.empty() ? nullptr : found_.front();
}

const std::vector<Component*>& ComponentIndex::All(const Query& query, const SceneManager& scenes) const {
  Find(query, scenes, false);
  return found_;
}

}  // namespace vantle
