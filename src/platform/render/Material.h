#pragma once
// Material: the look of a renderer, as an asset; named colour properties such as "_BaseColor"
// and "_ColorDim". Assets are shared: whoever wants to change one works on a copy.

#include <map>
#include <string>

#include "platform/content/Asset.h"
#include "platform/objects/Color.h"

namespace vantle {

class Material : public Asset {
 public:
  template <typename V>
  void Fields(V& v) {
    v("colors", colors);
  }

  bool HasProperty(const std::string& name) const { return colors.count(name) > 0; }
  // White for a property the material does not have.
  Color GetColor(const std::string& name) const {
    auto found = colors.find(name);
    return found == colors.end() ? Color::White() : found->second;
  }
  void SetColor(const std::string& name, const Color& color) { colors[name] = color; }

  std::map<std::string, Color> colors;
};

}  // namespace vantle
