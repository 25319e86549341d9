/*
 * Renames GL and GLU calls in the code that includes it, so that they reach the layer's functions
 * and not WebGL's. gl11.h must be included before the macros, so that its declarations keep their
 * own names. The layer's sources include gl11.h alone: with these macros in force, the glFlush
 * inside gl11Flush would become a call to itself, without end.
 */
#pragma once

// The web build's OpenGL: the usual GL 1.1 and GLU names, each the layer's
// own function (as a loader of GL entry points names them), so the shared
// code compiles unchanged.
#include "gl/web/gl11.h"

// These macros take no parameters, so they replace the bare name wherever it stands, also where a
// function's address is taken. A GL name without a line here is left unchanged.
#define glBegin gl11Begin
#define glEnd gl11End
#define glVertex3f gl11Vertex3f
#define glVertex3fv gl11Vertex3fv
#define glNormal3f gl11Normal3f
#define glNormal3fv gl11Normal3fv
#define glColor3f gl11Color3f
#define glColor3fv gl11Color3fv
#define glColor4f gl11Color4f
#define glColor4fv gl11Color4fv
#define glTexCoord2f gl11TexCoord2f
#define glTexCoord2fv gl11TexCoord2fv
#define glMatrixMode gl11MatrixMode
#define glLoadIdentity gl11LoadIdentity
#define glPushMatrix gl11PushMatrix
#define glPopMatrix gl11PopMatrix
#define glLoadMatrixf gl11LoadMatrixf
#define glMultMatrixf gl11MultMatrixf
#define glMultMatrixd gl11MultMatrixd
#define glTranslatef gl11Translatef
#define glRotatef gl11Rotatef
#define glScalef gl11Scalef
#define glViewport gl11Viewport
#define glEnable gl11Enable
#define glDisable gl11Disable
#define glIsEnabled gl11IsEnabled
#define glShadeModel gl11ShadeModel
#define glLightf gl11Lightf
#define glLightfv gl11Lightfv
#define glColorMaterial gl11ColorMaterial
#define glBlendFunc gl11BlendFunc
#define glCullFace gl11CullFace
#define glClear gl11Clear
#define glClearColor gl11ClearColor
#define glFlush gl11Flush
#define glGetIntegerv gl11GetIntegerv
#define glGetError gl11GetError
#define glGenLists gl11GenLists
#define glNewList gl11NewList
#define glEndList gl11EndList
#define glCallList gl11CallList
#define glIsList gl11IsList
#define glGenTextures gl11GenTextures
#define glDeleteTextures gl11DeleteTextures
#define glBindTexture gl11BindTexture
#define glTexParameteri gl11TexParameteri
#define glTexImage2D gl11TexImage2D
#define glPixelStorei gl11PixelStorei
#define glReadPixels gl11ReadPixels
#define gluPerspective glu11Perspective
#define gluScaleImage glu11ScaleImage
