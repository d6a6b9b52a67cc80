#pragma once
// Registers the floating texts, particle effects and small scene behaviours (calling it again
// changes nothing).

namespace vantle {

void RegisterEffectsTypes();

}  // namespace vantle
