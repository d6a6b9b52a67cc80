#pragma once
// ComponentIndex: the engine's components by concrete type, so that a lookup by type
// (FindFirst, FindAll) reads only the components that can match it. It holds every component
// of a non-template object from its attachment until its teardown; whether a lookup may
// return one (live, on an object active in hierarchy, in a loaded scene) is decided at the
// lookup, so activity, reparenting and scene changes need no bookkeeping here.

#include <cstdint>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/objects/Component.h"

namespace vantle {

class GameObject;
class SceneManager;

class ComponentIndex {
 public:
  // The buckets whose type is a T, decided once per bucket.
  struct Query {
    std::vector<uint32_t> matching;
    std::vector<bool> isMatching;     // by bucket id, for the buckets seen
    std::vector<uint32_t> undecided;  // empty when last seen: nothing to test the type on
    uint32_t seen = 0;                // buckets looked at so far
    uint64_t refills = 0;             // refills_ when last looked at
  };

  // Both may be called for a component already in (or not in) the index.
  void Add(Component& component);
  void Remove(Component& component);
  void Clear();

  template <typename T>
  const Query& QueryOf() const;

  // The first component of the query's buckets that a lookup may return, in hierarchy order
  // (loaded scenes in load order, roots in order, depth first, an object's components in
  // order); nullptr when there is none.
  Component* First(const Query& query, const SceneManager& scenes) const;
  // All of them, in that order; the list lasts until the next lookup.
  const std::vector<Component*>& All(const Query& query, const SceneManager& scenes) const;

 private:
  struct Bucket {
    std::vector<Component*> members;
  };
  struct Keyed {
    uint32_t begin, end;  // its key in keys_
    Component* component;
  };

  uint32_t BucketOf(const std::type_info& type);
  Query& QueryFor(const std::type_info& type) const;
  // Fills candidates_ with the members that a lookup may return, in no order.
  void Collect(const Query& query, const SceneManager& scenes) const;
  // True when the walk of the loaded scenes reaches `object`. Marks every object it passes
  // with the answer for this lookup, so later candidates stop at a marked ancestor.
  bool Reached(GameObject& object, const SceneManager& scenes) const;
  // Few candidates: ordered by keys built from the hierarchy.
  static void AppendKey(const Component& component, const SceneManager& scenes, std::vector<uint64_t>& keys);
  void SortByKeys(const SceneManager& scenes) const;
  // Appends the members of the query's buckets on the objects the walk of the loaded scenes
  // meets, entering only the objects that `enters` accepts.
  template <typename Enters>
  void GatherScenes(const Query& query, const SceneManager& scenes, bool firstOnly, Enters enters) const;
  template <typename Enters>
  bool Gather(const GameObject& object, const Query& query, bool firstOnly, Enters enters) const;
  // Fills found_ for First (only its first) or All.
  void Find(const Query& query, const SceneManager& scenes, bool firstOnly) const;

  std::vector<Bucket> buckets_;
  std::unordered_map<std::type_index, uint32_t> bucketOf_;
  std::unordered_map<const std::type_info*, uint32_t> bucketAt_;  // bucketOf_ by address
  uint64_t refills_ = 0;  // times a bucket went from empty to not empty
  size_t size_ = 0;       // components in all buckets
  mutable std::unordered_map<std::type_index, Query> queries_;
  mutable std::unordered_map<const std::type_info*, Query*> queryAt_;  // queries_ by address
  // Lookups so far: an object's lookupMark_ is 2 * lookups_ when the current lookup reaches
  // it, one more when it does not, anything else when it has not been asked.
  mutable uint64_t lookups_ = 0;
  // Scratch of the lookups, kept to spare allocations.
  mutable std::vector<Component*> candidates_;
  mutable std::vector<GameObject*> path_;
  mutable std::vector<uint64_t> keys_;
  mutable std::vector<Keyed> keyed_;
  mutable std::vector<Component*> found_;
};

template <typename T>
const ComponentIndex::Query& ComponentIndex::QueryOf() const {
  Query& query = QueryFor(typeid(T));
  if (query.seen == buckets_.size() && query.refills == refills_) return query;
  for (; query.seen < buckets_.size(); ++query.seen) query.undecided.push_back(query.seen);
  query.isMatching.resize(query.seen);
  query.refills = refills_;
  // Every member of a bucket has the same dynamic type, so one of them decides for all.
  std::erase_if(query.undecided, [&](uint32_t id) {
    const std::vector<Component*>& members = buckets_[id].members;
    if (members.empty()) return false;
    if (dynamic_cast<T*>(members.front())) {
      query.matching.push_back(id);
      query.isMatching[id] = true;
    }
    return true;
  });
  return query;
}

}  // namespace vantle
