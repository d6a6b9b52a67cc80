#pragma once
// Registers the motion types (animator, tween, spline) and their enumerations, the curves'
// wrap modes among them, so that scene files can name them. Calling it again changes nothing.

namespace vantle {

void RegisterMotionTypes();

}  // namespace vantle
