#pragma once

// The part of OpenGL 1.1 and GLU the game draws with, on WebGL (OpenGL ES 2
// calls): immediate mode, the two matrix stacks, per-vertex lighting as
// OpenGL 1.1 computes it, display lists and texture names as GL 1.1 has
// them. The web build reaches it under the usual names through
// gl/web/gl11_names.h; the layer itself is named gl11... so that a test can
// draw with it and with a desktop GL in one process.
//
// Vertices are transformed and lit here, on the CPU, in single precision in
// the order a desktop GL's fixed function works; WebGL only rasterises,
// textures and blends. Not in the subset: specular light (no glMaterial, so
// every material keeps its default black specular and emission), spot
// lights, fog, the texture matrix, lines and points.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

extern "C" {

void gl11Begin(GLenum mode);
void gl11End();
void gl11Vertex3f(GLfloat x, GLfloat y, GLfloat z);
void gl11Vertex3fv(const GLfloat* v);
void gl11Normal3f(GLfloat x, GLfloat y, GLfloat z);
void gl11Normal3fv(const GLfloat* v);
void gl11Color3f(GLfloat r, GLfloat g, GLfloat b);
void gl11Color3fv(const GLfloat* v);
void gl11Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void gl11Color4fv(const GLfloat* v);
void gl11TexCoord2f(GLfloat s, GLfloat t);
void gl11TexCoord2fv(const GLfloat* v);

void gl11MatrixMode(GLenum mode);
void gl11LoadIdentity();
void gl11PushMatrix();
void gl11PopMatrix();
void gl11LoadMatrixf(const GLfloat* m);
void gl11MultMatrixf(const GLfloat* m);
void gl11MultMatrixd(const GLdouble* m);
void gl11Translatef(GLfloat x, GLfloat y, GLfloat z);
void gl11Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void gl11Scalef(GLfloat x, GLfloat y, GLfloat z);
void gl11Viewport(GLint x, GLint y, GLsizei width, GLsizei height);

void gl11Enable(GLenum cap);
void gl11Disable(GLenum cap);
GLboolean gl11IsEnabled(GLenum cap);
void gl11ShadeModel(GLenum mode);
void gl11Lightf(GLenum light, GLenum name, GLfloat value);
void gl11Lightfv(GLenum light, GLenum name, const GLfloat* values);
void gl11ColorMaterial(GLenum face, GLenum mode);
void gl11BlendFunc(GLenum source, GLenum destination);
void gl11CullFace(GLenum face);
void gl11Clear(GLbitfield mask);
void gl11ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void gl11Flush();
void gl11GetIntegerv(GLenum name, GLint* values);
GLenum gl11GetError();

GLuint gl11GenLists(GLsizei range);
void gl11NewList(GLuint list, GLenum mode);
void gl11EndList();
void gl11CallList(GLuint list);
GLboolean gl11IsList(GLuint list);

void gl11GenTextures(GLsizei count, GLuint* names);
void gl11DeleteTextures(GLsizei count, const GLuint* names);
void gl11BindTexture(GLenum target, GLuint name);
void gl11TexParameteri(GLenum target, GLenum name, GLint value);
void gl11TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                    GLint border, GLenum format, GLenum type, const void* pixels);
void gl11PixelStorei(GLenum name, GLint value);
void gl11ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels);

void glu11Perspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);
// Any size to any size for unsigned bytes, by GLU's box filter; other types
// give GLU_INVALID_ENUM.
GLint glu11ScaleImage(GLenum format, GLint widthIn, GLint heightIn, GLenum typeIn, const void* dataIn,
                      GLint widthOut, GLint heightOut, GLenum typeOut, void* dataOut);

}  // extern "C"

// What the layer's parts give each other: the commands as called
// (gl11_lists.cpp) run on the vertex state (gl11_state.cpp), which hands
// finished triangles and raster state to the WebGL side (gl11_draw.cpp).

// gl11_state.cpp: each command as it runs, at once or from a list.
void Gl11RunBegin(GLenum mode);
void Gl11RunEnd();
void Gl11RunVertex(float x, float y, float z);
void Gl11RunNormal(const float* n);
void Gl11RunColour(const float* rgba);
void Gl11RunTexCoord(const float* st);
void Gl11RunMatrixMode(GLenum mode);
void Gl11RunLoadMatrix(const float* m);
void Gl11RunMultMatrix(const float* m);
void Gl11RunTranslate(float x, float y, float z);
void Gl11RunRotate(float angle, float x, float y, float z);
void Gl11RunScale(float x, float y, float z);
void Gl11RunPushMatrix();
void Gl11RunPopMatrix();
void Gl11RunSwitch(GLenum cap, int on);
void Gl11RunShadeModel(GLenum mode);
void Gl11RunLight(GLenum light, GLenum name, const float* values);
void Gl11RunColorMaterial(GLenum mode);
// 1 between glBegin and glEnd.
int Gl11InBegin();
// Keeps the first error until glGetError reads it.
void Gl11SetError(GLenum error);
// gl11_lists.cpp: the list being compiled, 0 for none.
GLuint Gl11CompilingList();

// gl11_draw.cpp: the WebGL side.

// One vertex as WebGL gets it: clip coordinates, the lit (or given) colour,
// the texture coordinates.
struct Gl11Vertex {
    float position[4];
    float colour[4];
    float texCoord[2];
};

// Draws triangles, three vertices each, textured with the bound texture when
// texturing is on and that texture has an image.
void Gl11DrawTriangles(const Gl11Vertex* vertices, int count, int texturing);
// The raster switches WebGL has (blend, cull face, depth test); 1 when cap is one.
int Gl11RasterSwitch(GLenum cap, int on);
void Gl11RasterBindTexture(GLuint name);
void Gl11RasterTexParameter(GLenum name, GLint value);
void Gl11RasterTexImage(GLint internalFormat, GLsizei width, GLsizei height, GLenum format, GLenum type,
                        const void* pixels);
// Drops the WebGL objects of the names; they stand unused again.
void Gl11RasterDeleteTextures(GLsizei count, const GLuint* names);
// 1 once the name is bound to a texture object (GL 1.1: names are made on first bind).
int Gl11TextureExists(GLuint name);
