#pragma once
// Registers the motion types (animator, tween, spline) and their enumerations so that scene
// files can name them. Calling it again changes nothing.

namespace vantle {

void RegisterMotionTypes();

}  // namespace vantle
