#pragma once
// Asset: the base of configuration assets (content/assets/*.json). An asset file is loaded
// once and shared; the game only reads it.

#include <string>

namespace vantle {

class Asset {
 public:
  virtual ~Asset() = default;
  // The file name it was loaded from, without ".json".
  const std::string& assetName() const { return assetName_; }

 private:
  friend class ContentLibrary;
  std::string assetName_;
};

}  // namespace vantle
