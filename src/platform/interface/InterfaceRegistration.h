#pragma once
// Registers the interface's types (canvas, layout, image, button, text label, canvas group,
// on-screen stick)
// so that scene files can name them. Calling it again changes nothing.

namespace vantle {

void RegisterInterfaceTypes();

}  // namespace vantle
