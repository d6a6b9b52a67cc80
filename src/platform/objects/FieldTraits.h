/*
 * Lets templates choose at compile time how to handle a field: each primary template answers
 * false, and a partial specialisation answers true for its own kind.
 */
#pragma once
// Type tests used by the field visitors.

#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/objects/Ref.h"

namespace vantle::traits {

template <typename T>
struct IsRef : std::false_type {};
// Target exists only in the matching specialisation, so test the value before naming it.
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
struct IsMap : std::false_type {};
template <typename K, typename V, typename C, typename A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using Target = T;
};

}  // namespace vantle::traits
