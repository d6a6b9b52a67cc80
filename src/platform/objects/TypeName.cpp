/*
 * Turns a C++ type's mangled name into a short readable one, or keeps the raw name when demangling
 * fails.
 */
#include "platform/objects/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace vantle {

std::string DemangledName(std::type_index type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                  &std::free);
  std::string name = status == 0 && raw ? raw.get() : type.name();
  // Strip namespaces but keep template arguments readable.
  size_t cut = name.rfind("::", name.find('<'));
  // Searching back from '<' makes "a::Box<b::C>" into "Box<b::C>".
  return cut == std::string::npos ? name : name.substr(cut + 2);
}

}  // namespace vantle
