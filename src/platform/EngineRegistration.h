#pragma once
// Registers the types of every engine folder (components, assets and enumerations that
// files name), one call for the app and for tests that read files. Calling it again
// changes nothing.

namespace vantle {

void RegisterEngineTypes();

}  // namespace vantle
