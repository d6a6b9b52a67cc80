#pragma once
// LevelController: marks the parent object of a level built from a spline.

#include "core/Manager.h"

namespace vantle {

class LevelController : public Manager<LevelController> {};

}  // namespace vantle
