#pragma once
// Registers the floating texts and particle effects (calling it again changes nothing).

namespace vantle {

void RegisterEffectsTypes();

}  // namespace vantle
