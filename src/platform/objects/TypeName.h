#pragma once
// Readable type names for logs: the registered name where there is one, else the C++ name
// without its namespaces.

#include <string>
#include <typeindex>

namespace vantle {

std::string DemangledName(std::type_index type);

template <typename T>
std::string TypeNameOf() {
  return DemangledName(std::type_index(typeid(T)));
}

}  // namespace vantle
