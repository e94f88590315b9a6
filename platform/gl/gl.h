// The one place the renderer includes OpenGL: the ES 3.0 API (WebGL2 in a browser), which a
// desktop driver also serves through a GL 3.3 core context (shaders then switch their #version).
#pragma once

#include <GLES3/gl3.h>
