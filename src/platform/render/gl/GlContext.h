#pragma once
// The OpenGL entry points (through epoxy). Only files under platform/render/gl include this.

#include <epoxy/gl.h>
