// The one place the desktop backend includes OpenGL: the ES 3.0 API, which the desktop
// driver also serves through a GL 3.3 core context (shaders then switch their #version).
#pragma once

#include <GLES3/gl3.h>
