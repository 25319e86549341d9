#pragma once

// The one OpenGL include of the project. Windows' GL headers need <windows.h>
// first; of its macros, FindText would rename the model reader's own function.
#ifdef _WIN32
#include <windows.h>
#ifdef FindText
#undef FindText
#endif
#endif
#ifdef __EMSCRIPTEN__
// The web page's GL 1.1 on WebGL, under the usual names.
#include "gl/web/gl11_names.h"
#else
#include <GL/gl.h>
#include <GL/glu.h>
#endif
