#pragma once

// The one OpenGL include of the project. Windows' GL headers need <windows.h> first.
#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>
#include <GL/glu.h>
