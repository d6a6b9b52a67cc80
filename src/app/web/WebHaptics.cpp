#include "app/web/WebHaptics.h"

#include <emscripten/html5.h>

#include <vector>

namespace vantle {

namespace {

// Buzz and pause lengths in milliseconds: a tap for an impact, stronger as it is heavier;
// two short buzzes for a success, a long-short-long for a failure.
std::vector<int> Pattern(HapticKind kind) {
  switch (kind) {
    case HapticKind::LightImpact:
      return {10};
    case HapticKind::MediumImpact:
      return {20};
    case HapticKind::HeavyImpact:
      return {35};
    case HapticKind::Success:
      return {15, 60, 15};
    case HapticKind::Failure:
      return {40, 60, 20, 60, 40};
  }
  return {};
}

}  // namespace

void WebHaptics::Play(HapticKind kind) {
  std::vector<int> pattern = Pattern(kind);
  if (!pattern.empty()) emscripten_vibrate_pattern(pattern.data(), static_cast<int>(pattern.size()));
}

}  // namespace vantle
