/*
 * Stores the process-wide type and enum tables and answers lookups in them. Questions about
 * inherited things share one walk, which starts at a type and follows its registered bases; the
 * callers differ only in the test they pass and in what they keep from the entries visited.
 */
#include "platform/objects/TypeRegistry.h"

#include "platform/objects/Component.h"

namespace vantle {

namespace {

constexpr int kMaxBaseDepth = 32;  // a registration cycle cannot hang a lookup

// The first entry that `match` accepts on the way from `type` up its registered bases;
// nullptr when the chain ends (or is too long) first.
template <typename Match>
const TypeEntry* FirstInChain(std::type_index type, Match match) {
  // The type itself uses the first of the 32 steps; a base without an entry ends the walk at the
  // next one.
  for (int depth = 0; depth < kMaxBaseDepth; ++depth) {
    const TypeEntry* entry = TypeRegistry::Find(type);
    if (!entry) return nullptr;
    if (match(*entry)) return entry;
    if (!entry->base) return nullptr;
    type = *entry->base;
  }
  return nullptr;
}

}  // namespace

TypeRegistry::Tables& TypeRegistry::Get() {
  // Built on the first call, so it exists whichever registration or lookup comes first.
  static Tables tables;
  return tables;
}

// Creates an empty entry for a new type. Map nodes do not move, so references and pointers to
// entries survive later insertions.
TypeEntry& TypeRegistry::Entry(std::type_index type) { return Get().types[type]; }

const TypeEntry* TypeRegistry::Find(std::type_index type) {
  auto found = Get().types.find(type);
  return found == Get().types.end() ? nullptr : &found->second;
}

const TypeEntry* TypeRegistry::FindByName(const std::string& name) {
  auto found = Get().byName.find(name);
  // Goes through the type table, so a name whose type has no entry also gives nullptr.
  return found == Get().byName.end() ? nullptr : Find(found->second);
}

EnumEntry& TypeRegistry::Enum(std::type_index type) { return Get().enums[type]; }

const EnumEntry* TypeRegistry::FindEnum(std::type_index type) {
  auto found = Get().enums.find(type);
  return found == Get().enums.end() ? nullptr : &found->second;
}

std::string TypeRegistry::NameOf(std::type_index type) {
  const TypeEntry* entry = Find(type);
  // An entry made by Entry() may still lack a name; such a type falls back to its C++ name.
  return entry && !entry->name.empty() ? entry->name : DemangledName(type);
}

std::string TypeRegistry::NameOf(const Component& component) {
  // typeid on the reference sees the object's actual class, not Component.
  return NameOf(std::type_index(typeid(component)));
}

bool TypeRegistry::IsA(std::type_index type, const std::string& name) {
  return FirstInChain(type, [&](const TypeEntry& entry) { return entry.name == name; }) != nullptr;
}

const OperationInfo* TypeRegistry::FindOperation(std::type_index type, const std::string& name) {
  const OperationInfo* found = nullptr;
  // The walk stops at the nearest match, so a type's own operation hides a base's of the same
  // name.
  FirstInChain(type, [&](const TypeEntry& entry) {
    auto operation = entry.operations.find(name);
    if (operation != entry.operations.end()) found = &operation->second;
    return found != nullptr;
  });
  return found;
}

const FieldRule* TypeRegistry::FindField(std::type_index type, const std::string& name) {
  const FieldRule* found = nullptr;
  FirstInChain(type, [&](const TypeEntry& entry) {
    auto field = entry.fields.find(name);
    if (field != entry.fields.end()) found = &field->second;
    return found != nullptr;
  });
  return found;
}

std::vector<const TypeEntry*> TypeRegistry::Chain(std::type_index type) {
  std::vector<const TypeEntry*> chain;
  FirstInChain(type, [&](const TypeEntry& entry) {
    chain.push_back(&entry);
    // Accepting nothing makes the walk visit every base up to the depth limit.
    return false;
  });
  return chain;
}

const std::vector<ContentFileKind>& TypeRegistry::FileKinds() { return Get().fileKinds; }

std::optional<long long> EnumEntry::ValueOf(const std::string& name) const {
  for (const auto& [n, v] : values)
    if (n == name) return v;
  return std::nullopt;
}

std::string EnumEntry::List() const {
  std::string list;
  for (const auto& [name, v] : values) list += (list.empty() ? "" : ", ") + name;
  return list;
}

}  // namespace vantle
