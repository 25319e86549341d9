// The web page's GL 1.1 layer against desktop GL on the same offscreen Mesa
// context: the same drawing through both gives the same pixels. The layer
// draws with its OpenGL ES 2 calls, which the desktop context has too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "gl/web/gl11.h"
#include "tests/support/gl_test.h"

namespace {

// Width and height of the square picture. The context is made in this size, so reading the pixels
// back covers all of it.
constexpr int kSize = 128;

// The GL 1.1 calls a case draws with, from one provider or the other.
struct Api {
    // Each case calls GL only through these pointers, which is what lets one piece of drawing code
    // run unchanged on both providers.
    void (*Begin)(GLenum);
    void (*End)();
    void (*Vertex3f)(GLfloat, GLfloat, GLfloat);
    void (*Normal3f)(GLfloat, GLfloat, GLfloat);
    void (*Color4f)(GLfloat, GLfloat, GLfloat, GLfloat);
    void (*TexCoord2f)(GLfloat, GLfloat);
    void (*MatrixMode)(GLenum);
    void (*LoadIdentity)();
    void (*PushMatrix)();
    void (*PopMatrix)();
    void (*Translatef)(GLfloat, GLfloat, GLfloat);
    void (*Rotatef)(GLfloat, GLfloat, GLfloat, GLfloat);
    void (*Scalef)(GLfloat, GLfloat, GLfloat);
    void (*Enable)(GLenum);
    void (*Disable)(GLenum);
    void (*ShadeModel)(GLenum);
    void (*Lightf)(GLenum, GLenum, GLfloat);
    void (*Lightfv)(GLenum, GLenum, const GLfloat*);
    void (*ColorMaterial)(GLenum, GLenum);
    void (*BlendFunc)(GLenum, GLenum);
    void (*CullFace)(GLenum);
    void (*Clear)(GLbitfield);
    void (*ClearColor)(GLfloat, GLfloat, GLfloat, GLfloat);
    void (*NewList)(GLuint, GLenum);
    void (*EndList)();
    void (*CallList)(GLuint);
    void (*BindTexture)(GLenum, GLuint);
    void (*TexParameteri)(GLenum, GLenum, GLint);
    void (*TexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
    void (*PixelStorei)(GLenum, GLint);
    void (*Perspective)(GLdouble, GLdouble, GLdouble, GLdouble);
    GLenum (*GetError)();
};

// Filled by position, so the order must follow the struct. Several neighbours, such as Enable and
// Disable, share a signature, and swapping them would still compile.
const Api desktop = {glBegin, glEnd, glVertex3f, glNormal3f, glColor4f, glTexCoord2f, glMatrixMode, glLoadIdentity,
                     glPushMatrix, glPopMatrix, glTranslatef, glRotatef, glScalef, glEnable, glDisable, glShadeModel,
                     glLightf, glLightfv, glColorMaterial, glBlendFunc, glCullFace, glClear, glClearColor, glNewList,
                     glEndList, glCallList, glBindTexture, glTexParameteri, glTexImage2D, glPixelStorei,
                     gluPerspective, glGetError};

// The same order as the desktop table, entry for entry; a mismatch would compare two different
// calls.
const Api layer = {gl11Begin, gl11End, gl11Vertex3f, gl11Normal3f, gl11Color4f, gl11TexCoord2f, gl11MatrixMode,
                   gl11LoadIdentity, gl11PushMatrix, gl11PopMatrix, gl11Translatef, gl11Rotatef, gl11Scalef,
                   gl11Enable, gl11Disable, gl11ShadeModel, gl11Lightf, gl11Lightfv, gl11ColorMaterial,
                   gl11BlendFunc, gl11CullFace, gl11Clear, gl11ClearColor, gl11NewList, gl11EndList, gl11CallList,
                   gl11BindTexture, gl11TexParameteri, gl11TexImage2D, gl11PixelStorei, glu11Perspective,
                   gl11GetError};

// Every switch a case may turn, in the state a fresh context has it.
void Reset(const Api& gl) {
    // The projection is set first and the modelview last, so the modelview is the current matrix
    // when a case begins to translate and rotate.
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.Perspective(60.0, 1.0, 0.1, 30.0);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    for (GLenum cap : {GL_LIGHTING, GL_LIGHT0, GL_COLOR_MATERIAL, GL_TEXTURE_2D, GL_BLEND, GL_CULL_FACE}) gl.Disable(cap);
    gl.Enable(GL_DEPTH_TEST);
    gl.ShadeModel(GL_SMOOTH);
    gl.CullFace(GL_BACK);
    gl.BlendFunc(GL_ONE, GL_ZERO);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Clears with the colour set just above. The depth has to go too, or the second provider's
    // drawing would be tested against the depths left by the first.
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The game's light: positional, with w = 0.4, attenuated by a constant 0.2,
// colour material for ambient and diffuse.
void GameLight(const Api& gl, float level) {
    // GL transforms the position by the modelview current at this call, so cases set the light
    // before they move anything. Dividing by w puts it at (0.25, 0, 2.5) in eye space.
    const float position[4] = {0.1f, 0.0f, 1.0f, 0.4f};
    const float diffuse[4] = {level, level, level, 1.0f};
    gl.Lightfv(GL_LIGHT0, GL_POSITION, position);
    gl.Lightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    // The other attenuation terms stay at their default of 0, so the light is multiplied by 1 /
    // 0.2 = 5. A level of 0.4 counts as 2.0 before the material colour and clamping.
    gl.Lightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 0.2f);
    gl.Enable(GL_LIGHTING);
    gl.Enable(GL_LIGHT0);
    gl.Enable(GL_COLOR_MATERIAL);
    gl.ColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
}

// A lit cap of a sphere: triangles whose normals point every way.
void Ball(const Api& gl, float r, float g, float b) {
    gl.Color4f(r, g, b, 1.0f);
    gl.Begin(GL_TRIANGLES);
    const int rings = 8;
    const int segments = 12;
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            float p[4][3];
            // The corners of one cell: the upper bit of k picks the ring and the lower bit the
            // segment, so 0 and 1 lie on ring i, 2 and 3 on ring i + 1.
            for (int k = 0; k < 4; ++k) {
                const double theta = 3.14159265 * (i + (k >> 1)) / rings;
                const double phi = 2 * 3.14159265 * (j + (k & 1)) / segments;
                p[k][0] = static_cast<float>(std::sin(theta) * std::cos(phi));
                p[k][1] = static_cast<float>(std::cos(theta));
                p[k][2] = static_cast<float>(std::sin(theta) * std::sin(phi));
            }
            // Two triangles sharing the edge from 1 to 2, both wound the same way, so culling
            // treats them alike. At the poles two corners meet and one triangle of the pair
            // collapses to almost nothing.
            for (int k : {0, 2, 1, 1, 2, 3}) {
                // On a unit sphere around the origin a point is its own normal. The normal must
                // come before its vertex, since the vertex call takes the current one.
                gl.Normal3f(p[k][0], p[k][1], p[k][2]);
                gl.Vertex3f(p[k][0], p[k][1], p[k][2]);
            }
        }
    }
    gl.End();
}

std::vector<unsigned char> Checkers(int size) {
    std::vector<unsigned char> image(static_cast<size_t>(size) * size * 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            unsigned char* p = &image[(static_cast<size_t>(y) * size + x) * 3];
            // Squares of 2 x 2 texels: at x = 3, y = 0 the sum is 1 and the texel is light; at x =
            // 4, y = 0 it is 2 and the texel is dark.
            const int on = ((x / 2) + (y / 2)) % 2;
            // The dark squares shade with x in red and with y in green, so a shifted, mirrored or
            // turned image cannot pass for the right one. For size 32 the largest dark red is 20 +
            // 7 * 31 = 237, which still fits a byte.
            p[0] = static_cast<unsigned char>(on ? 230 : 20 + 7 * x);
            p[1] = static_cast<unsigned char>(on ? 200 : 40 + 5 * y);
            p[2] = static_cast<unsigned char>(on ? 40 : 180);
        }
    }
    return image;
}

// Binds a name and gives it a checkered image of size x size in internal format 3.
void CheckeredTexture(const Api& gl, GLuint name, int size, GLint filter) {
    const std::vector<unsigned char> image = Checkers(size);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.BindTexture(GL_TEXTURE_2D, name);
    // Both filters are set because GL's default for shrinking uses mipmaps. Only level 0 is loaded
    // here, so with that default the texture would be incomplete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // A plain 3 is the old way to ask for three colour components. OpenGL ES 2 does not accept it
    // as an internal format, so the layer has to translate it.
    gl.TexImage2D(GL_TEXTURE_2D, 0, 3, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, image.data());
}

// One textured quad: four corners of s, t, x, y, z.
void TexturedQuad(const Api& gl, const float corners[4][5]) {
    gl.Begin(GL_QUADS);
    for (int k = 0; k < 4; ++k) {
        gl.TexCoord2f(corners[k][0], corners[k][1]);
        gl.Vertex3f(corners[k][2], corners[k][3], corners[k][4]);
    }
    gl.End();
}

struct Case {
    const char* name;
    // base is the start of a range of names for this case's lists and textures. Offsets must stay
    // below the step of 20 by which the test moves base on.
    std::function<void(const Api&, GLuint base)> draw;
};

const Case cases[] = {
    {"lit ball in front of the eye, turned and tilted",
     [](const Api& gl, GLuint) {
         GameLight(gl, 0.4f);
         gl.Enable(GL_CULL_FACE);
         gl.Translatef(0.3f, -0.2f, -3.0f);
         gl.Rotatef(35.0f, 0.0f, 1.0f, 0.0f);
         gl.Rotatef(-20.0f, 1.0f, 0.0f, 0.0f);
         Ball(gl, 0.3f, 0.33f, 0.38f);
     }},
    {"light brightened past one, turned about a slanted axis, scaled",
     [](const Api& gl, GLuint) {
         // The level at which the brighter key stops, just above 1.
         GameLight(gl, 1.0000001f);
         gl.Translatef(-0.2f, 0.1f, -4.0f);
         // The axis is not of length 1, so this also checks that the rotation normalises it.
         gl.Rotatef(50.0f, 0.3f, 1.0f, 0.2f);
         // An uneven scale changes the direction and length of the normals, so the picture matches
         // only if they go through the inverse transpose and are not brought back to length 1.
         gl.Scalef(1.3f, 0.9f, 1.1f);
         Ball(gl, 0.5f, 0.06f, 0.04f);
     }},
    {"a display list called twice, with the light set inside it",
     [](const Api& gl, GLuint base) {
         // Only records. The light is set after the list is closed, so the ball must be lit by the
         // state at the time of each call, not by that of compiling.
         gl.NewList(base + 1, GL_COMPILE);
         gl.PushMatrix();
         gl.Rotatef(30.0f, 0.0f, 0.0f, 1.0f);
         Ball(gl, 0.12f, 0.35f, 0.45f);
         gl.PopMatrix();
         gl.EndList();
         GameLight(gl, 0.6f);
         gl.Translatef(-1.0f, 0.0f, -5.0f);
         gl.CallList(base + 1);
         // The push and pop inside the list undo its rotation, so this adds to the first
         // translation alone: the second ball stands at (1, 0.5, -6).
         gl.Translatef(2.0f, 0.5f, -1.0f);
         gl.CallList(base + 1);
     }},
    {"textured quads: a name never handed out, format 3, repeat, nearest",
     [](const Api& gl, GLuint base) {
         // GL 1.1 lets a program bind a name it never asked for, and the binding creates the
         // texture.
         CheckeredTexture(gl, base + 7, 16, GL_NEAREST);
         gl.Enable(GL_TEXTURE_2D);
         gl.Color4f(1.0f, 0.7f, 0.7f, 1.0f);
         // The ground runs from z = -2 to z = -12 with the image repeated three times each way.
         // Such a slant shows at once if texture coordinates are not interpolated with
         // perspective.
         const float ground[4][5] = {{0, 3, -3, -2, -2}, {3, 3, 3, -2, -2}, {3, 0, 3, -2, -12}, {0, 0, -3, -2, -12}};
         TexturedQuad(gl, ground);
     }},
    {"textured in a list, bilinear, then a translucent box and an additive quad",
     [](const Api& gl, GLuint base) {
         CheckeredTexture(gl, base + 9, 32, GL_LINEAR);
         gl.NewList(base + 2, GL_COMPILE);
         gl.Enable(GL_TEXTURE_2D);
         // The texture is loaded outside the list, but the enable, the binding and the disable are
         // recorded in it, so its call must set up texturing and turn it off again before the
         // plain quads.
         gl.BindTexture(GL_TEXTURE_2D, base + 9);
         gl.Color4f(0.7f, 0.7f, 0.7f, 1.0f);
         const float wall[4][5] = {{0, 2, -4, -2, -6}, {9, 2, 4, -2, -9}, {9, 0, 4, 2, -9}, {0, 0, -4, 2, -6}};
         TexturedQuad(gl, wall);
         gl.Disable(GL_TEXTURE_2D);
         gl.EndList();
         gl.CallList(base + 2);
         gl.Enable(GL_BLEND);
         gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
         gl.Enable(GL_CULL_FACE);
         // The quad below is wound clockwise as seen from the eye, so it is a back face, and
         // culling front faces is what keeps it.
         gl.CullFace(GL_FRONT);
         gl.Color4f(1.0f, 0.7f, 0.0f, 0.3f);
         gl.Begin(GL_QUADS);
         gl.Vertex3f(-1.0f, -1.0f, -4.0f);
         gl.Vertex3f(-1.0f, 1.0f, -4.0f);
         gl.Vertex3f(1.0f, 1.0f, -4.0f);
         gl.Vertex3f(1.0f, -1.0f, -4.0f);
         gl.End();
         // The fan below is wound the other way, so it would vanish if front faces were still
         // culled.
         gl.Disable(GL_CULL_FACE);
         gl.BlendFunc(GL_ONE, GL_ONE);
         gl.Color4f(0.9f, 0.6f, 0.0f, 1.0f);
         gl.Begin(GL_TRIANGLE_FAN);
         gl.Vertex3f(0.0f, 0.0f, -3.0f);
         gl.Vertex3f(1.0f, 0.0f, -3.0f);
         gl.Vertex3f(0.7f, 0.7f, -3.0f);
         gl.Vertex3f(0.0f, 1.0f, -3.0f);
         gl.End();
     }},
    {"flat shading takes each triangle's last colour",
     [](const Api& gl, GLuint) {
         // In flat shading each triangle of a strip takes the colour of its last vertex. Five
         // vertices make three triangles, so the picture has blue, yellow and cyan, and neither
         // red nor green.
         gl.ShadeModel(GL_FLAT);
         gl.Begin(GL_TRIANGLE_STRIP);
         const float colours[5][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}};
         for (int i = 0; i < 5; ++i) {
             gl.Color4f(colours[i][0], colours[i][1], colours[i][2], 1.0f);
             gl.Vertex3f(-1.5f + 0.75f * i, (i % 2) ? 1.0f : -1.0f, -3.0f);
         }
         gl.End();
     }},
};

// Draws one case through one provider and returns its pixels as RGBA bytes. Both providers share a
// context and a framebuffer, so it begins with a reset and ends by undoing the GL state the
// layer's drawing leaves behind.
std::vector<unsigned char> Picture(const Api& gl, const Case& c, GLuint base) {
    Reset(gl);
    c.draw(gl, base);
    // Reading the error also clears it, so a failure is reported for the case that caused it and
    // not for the next.
    EXPECT_EQ(gl.GetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.name;
    std::vector<unsigned char> pixels(kSize * kSize * 4);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Back to the fixed function for the desktop's next picture.
    glUseProgram(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Arrays left enabled would carry over into the next desktop drawing.
    for (GLuint k = 0; k < 3; ++k) glDisableVertexAttribArray(k);
    return pixels;
}

class Gl11Test : public GLTest {
protected:
    static void SetUpTestSuite() { CreateSuiteContext(kSize, kSize); }
};

TEST_F(Gl11Test, DrawsWhatDesktopGlDraws) {
    GLuint base = 100;
    for (const Case& c : cases) {
        // The desktop first: its names are then in use when the layer makes its own objects.
        const std::vector<unsigned char> expected = Picture(desktop, c, base);
        const std::vector<unsigned char> got = Picture(layer, c, base);
        int worst = 0;
        int lit = 0;
        for (size_t i = 0; i < got.size(); i += 4) {
            // The bytes widen to int before the subtraction, so a difference may be negative and
            // abs is needed. Alpha is left out of the comparison.
            for (size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(got[i + k] - expected[i + k]));
            // The sum is compared with 0 before the result is added, so this counts the pixels
            // that are not black, one each.
            lit += expected[i] + expected[i + 1] + expected[i + 2] > 0;
        }
        // One step of 255 is allowed for rounding differences between the two ways of drawing.
        EXPECT_LE(worst, 1) << c.name;
        // Something was drawn, or the comparison would show nothing.
        EXPECT_GT(lit, kSize * kSize / 20) << c.name;
        base += 20;
    }
}

TEST_F(Gl11Test, ScalesImagesAsGluDoes) {
    struct Scale {
        int widthIn, heightIn, widthOut, heightOut, components;
    };
    // Covers a plain copy, exact halving, sizes that are not powers of two, growing from a single
    // pixel and shrinking hard, with three and four components.
    const Scale scales[] = {
        {64, 64, 64, 64, 3}, {256, 128, 128, 64, 3}, {3, 5, 4, 8, 3},  {100, 37, 128, 64, 3},
        {300, 200, 256, 256, 3}, {7, 9, 2, 2, 4}, {1, 1, 16, 16, 3}, {640, 480, 256, 256, 3},
    };
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::srand(7);
    for (const Scale& s : scales) {
        const GLenum format = s.components == 4 ? GL_RGBA : GL_RGB;
        std::vector<unsigned char> in(static_cast<size_t>(s.widthIn) * s.heightIn * s.components);
        for (unsigned char& b : in) b = static_cast<unsigned char>(std::rand() & 255);
        std::vector<unsigned char> expected(static_cast<size_t>(s.widthOut) * s.heightOut * s.components);
        std::vector<unsigned char> got(expected.size());
        // Rows are packed without padding. At the default alignment of 4, a row of three RGB
        // pixels would count as 12 bytes instead of 9, and the scaling would read past the end of
        // the input.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        ASSERT_EQ(gluScaleImage(format, s.widthIn, s.heightIn, GL_UNSIGNED_BYTE, in.data(), s.widthOut, s.heightOut,
                                GL_UNSIGNED_BYTE, expected.data()), 0);
        ASSERT_EQ(glu11ScaleImage(format, s.widthIn, s.heightIn, GL_UNSIGNED_BYTE, in.data(), s.widthOut, s.heightOut,
                                  GL_UNSIGNED_BYTE, got.data()), 0);
        EXPECT_EQ(got, expected) << s.widthIn << "x" << s.heightIn << " to " << s.widthOut << "x" << s.heightOut;
    }
    // The pointers are null in both calls, so a bad size or type has to be refused before any
    // pixel is touched.
    EXPECT_EQ(glu11ScaleImage(GL_RGB, -1, 4, GL_UNSIGNED_BYTE, nullptr, 4, 4, GL_UNSIGNED_BYTE, nullptr),
              GLU_INVALID_VALUE);
    EXPECT_EQ(glu11ScaleImage(GL_RGB, 4, 4, GL_FLOAT, nullptr, 4, 4, GL_UNSIGNED_BYTE, nullptr), GLU_INVALID_ENUM);
}

TEST_F(Gl11Test, ListsAndMatrixStacksKeepGlRules) {
    // The names come as one block, so the three lists are first to first + 2, and first + 3 is the
    // nearest name that must not be a list.
    const GLuint first = gl11GenLists(3);
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(gl11IsList(first + 2));
    EXPECT_FALSE(gl11IsList(first + 3));
    gl11NewList(first, GL_COMPILE);
    // Opening a list inside another is an error and must leave the first one open, which the list
    // index read below confirms.
    gl11NewList(first + 1, GL_COMPILE);
    EXPECT_EQ(gl11GetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
    GLint compiling = 0;
    // Queries run at once even while a list is being compiled, so the result is there to be
    // checked straight away.
    gl11GetIntegerv(GL_LIST_INDEX, &compiling);
    EXPECT_EQ(compiling, static_cast<GLint>(first));
    // Compiled, not run: the matrix mode stays.
    gl11MatrixMode(GL_PROJECTION);
    gl11EndList();
    GLint mode = 0;
    gl11GetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    gl11CallList(first);
    gl11GetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION);
    // Back to the modelview, whose stack the pops and pushes below count on.
    gl11MatrixMode(GL_MODELVIEW);
    gl11EndList();
    EXPECT_EQ(gl11GetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
    gl11PopMatrix();
    EXPECT_EQ(gl11GetError(), static_cast<GLenum>(GL_STACK_UNDERFLOW));
    // The stack starts at depth 1 and holds 32 matrices, so 31 pushes just fit and the next one
    // overflows.
    for (int i = 0; i < 31; ++i) gl11PushMatrix();
    EXPECT_EQ(gl11GetError(), static_cast<GLenum>(GL_NO_ERROR));
    gl11PushMatrix();
    EXPECT_EQ(gl11GetError(), static_cast<GLenum>(GL_STACK_OVERFLOW));
    for (int i = 0; i < 31; ++i) gl11PopMatrix();
    // A list that calls itself stops at the nesting limit instead of running forever.
    gl11NewList(first + 2, GL_COMPILE);
    // Each level of the self-call pushes once and never pops, so the depth climbs from 1 to 32.
    // Further pushes fail with an overflow and leave the depth as it is.
    gl11PushMatrix();
    gl11CallList(first + 2);
    gl11EndList();
    gl11CallList(first + 2);
    GLint depth = 0;
    gl11GetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 32);
    EXPECT_EQ(gl11GetError(), static_cast<GLenum>(GL_STACK_OVERFLOW));
    // Takes off the 31 matrices that fitted, so the stack is back at depth 1.
    for (int i = 0; i < 31; ++i) gl11PopMatrix();
}

TEST_F(Gl11Test, TextureNamesAreGlOnes) {
    GLuint names[3] = {};
    gl11GenTextures(3, names);
    EXPECT_EQ(names[0], 1u);
    EXPECT_EQ(names[1], 2u);
    EXPECT_EQ(names[2], 3u);
    // A bound name is in use: the next ones skip it, as they skip those handed out.
    gl11BindTexture(GL_TEXTURE_2D, 4);
    GLuint more[2] = {};
    // 4 was bound but never handed out, and it still counts as taken, so the next two names are 5
    // and 6.
    gl11GenTextures(2, more);
    EXPECT_EQ(more[0], 5u);
    EXPECT_EQ(more[1], 6u);
    gl11DeleteTextures(1, &names[1]);
    GLuint again = 0;
    // The deleted name 2 is the lowest free one and is given out again before any name above 6.
    gl11GenTextures(1, &again);
    EXPECT_EQ(again, 2u);
}

}  // namespace
