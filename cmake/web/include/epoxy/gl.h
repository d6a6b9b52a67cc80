#pragma once
// The browser build's GL: WebGL 2 is OpenGL ES 3.0, whose entry points emscripten links
// directly. Stands in for epoxy, which the desktop build loads them through.

#include <GLES3/gl3.h>
