// The GL 1.1 subset's WebGL side: one shader pair that draws the layer's lit
// and transformed vertices (texture modulated by colour, GL 1.1's default
// environment), texture names as GL 1.1 has them, the raster switches, the
// read-back, and GLU's image scaling.
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "gl/web/gl11.h"

namespace {

// What one GL 1.1 texture name stands for on the WebGL side. An entry can exist with both fields
// still 0, because Bound() creates one on lookup.
struct Texture {
    // The WebGL texture, 0 until Gl11RasterBindTexture first binds the name.
    GLuint object = 0;
    // Outcome of the latest upload, so a failed or empty one takes an earlier 1 back to 0.
    int hasImage = 0;
};

// State shared by the drawing and texture functions below. The program and buffer are made once by
// Ready(); the textures come and go with their names.
struct Raster {
    // Non-zero once Ready() has succeeded, which is also how it knows not to set up again.
    GLuint program = 0;
    GLuint buffer = 0;
    GLint texturingUniform = -1;
    // The GL 1.1 name, not the WebGL object. 0 is the default texture and has an entry in the map
    // like other names.
    GLuint bound = 0;
    std::unordered_map<GLuint, Texture> textures;
    int broken = 0;  // the shaders failed: nothing is drawn
};

Raster raster;

const char kVertexShader[] =
    "#version 100\n"
    "attribute vec4 aPosition;\n"
    "attribute vec4 aColour;\n"
    "attribute vec2 aTexCoord;\n"
    "varying vec4 vColour;\n"
    "varying vec2 vTexCoord;\n"
    "void main() {\n"
    "  gl_Position = aPosition;\n"
    "  vColour = aColour;\n"
    "  vTexCoord = aTexCoord;\n"
    "}\n";

// Texture coordinates run to 9 and more on the arena: medium precision would
// blur them.
const char kFragmentShader[] =
    "#version 100\n"
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
    "precision highp float;\n"
    "#else\n"
    "precision mediump float;\n"
    "#endif\n"
    "uniform sampler2D uTexture;\n"
    "uniform bool uTexturing;\n"
    "varying vec4 vColour;\n"
    "varying vec2 vTexCoord;\n"
    "void main() {\n"
    "  gl_FragColor = uTexturing ? vColour * texture2D(uTexture, vTexCoord) : vColour;\n"
    "}\n";

// Returns 0 on failure, a value GL does not give to a real shader, so Ready() can test the result
// directly. The log goes to stderr, cut to fit the 512 bytes.
GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    // Starting from 0 makes a status query that writes nothing count as a failure.
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = "";
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "gl11: shader does not compile: %s\n", log);
        return 0;
    }
    return shader;
}

// Sets up on the first draw, so a WebGL context must be current by then. Later calls leave at the
// first line: with 1 after success, with 0 after a failure, which is remembered so that the set-up
// and its messages are not repeated for each draw.
int Ready() {
    if (raster.program || raster.broken) return !raster.broken;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    const GLuint program = glCreateProgram();
    if (vertex) glAttachShader(program, vertex);
    if (fragment) glAttachShader(program, fragment);
    // Attribute locations take effect only at the next link, so these calls must come before
    // glLinkProgram. The numbers 0, 1 and 2 are the ones Gl11DrawTriangles enables and points into
    // the buffer.
    glBindAttribLocation(program, 0, "aPosition");
    glBindAttribLocation(program, 1, "aColour");
    glBindAttribLocation(program, 2, "aTexCoord");
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!vertex || !fragment || !ok) {
        std::fprintf(stderr, "gl11: the drawing program does not link\n");
        raster.broken = 1;
        return 0;
    }
    raster.program = program;
    raster.texturingUniform = glGetUniformLocation(program, "uTexturing");
    // glUniform1i writes to the program in use, so this has to precede the sampler's setting. Unit
    // 0 matches the GL_TEXTURE0 that Gl11DrawTriangles activates.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    glGenBuffers(1, &raster.buffer);
    return 1;
}

// The lookup inserts an empty entry when the name has none. Before any bind this gives object 0
// and hasImage 0 for name 0, which draws untextured.
Texture& Bound() {
    return raster.textures[raster.bound];
}

// GL 1.1's internal formats as WebGL names them (which must equal the data's format).
GLenum BaseFormat(GLint internalFormat) {
    switch (internalFormat) {
        // GL 1.1 also accepts a plain count of components, 1 to 4, as the internal format.
        case 1: case GL_LUMINANCE: case GL_LUMINANCE8: return GL_LUMINANCE;
        case 2: case GL_LUMINANCE_ALPHA: case GL_LUMINANCE8_ALPHA8: return GL_LUMINANCE_ALPHA;
        case 3: case GL_RGB: case GL_RGB8: return GL_RGB;
        case GL_ALPHA: case GL_ALPHA8: return GL_ALPHA;
        // Takes the count 4, GL_RGBA and GL_RGBA8, and also every value not listed above.
        default: return GL_RGBA;
    }
}

// Rounds a row's length up to a multiple of the alignment. Five RGB pixels are 15 bytes; at
// alignment 4 that is (15 + 3) / 4 * 4 = 16. An alignment of 0 or less counts as 1.
size_t Aligned(size_t bytes, GLint alignment) {
    const size_t a = alignment > 0 ? static_cast<size_t>(alignment) : 1;
    return (bytes + a - 1) / a * a;
}

// RGB to RGBA with opaque alpha, or RGBA to RGB, for an internal format that
// differs from the data's; rows packed tightly after.
std::vector<unsigned char> Convert(const unsigned char* in, GLsizei width, GLsizei height, int from, int to,
                                   GLint alignment) {
    std::vector<unsigned char> out(static_cast<size_t>(width) * height * to);
    // The input rows may end in padding, so they are stepped by this length, while the output is
    // indexed by width alone.
    const size_t rowIn = Aligned(static_cast<size_t>(width) * from, alignment);
    for (GLsizei y = 0; y < height; ++y) {
        for (GLsizei x = 0; x < width; ++x) {
            const unsigned char* p = in + y * rowIn + static_cast<size_t>(x) * from;
            unsigned char* q = out.data() + (static_cast<size_t>(y) * width + x) * to;
            // From 3 to 4 channels, c = 3 has no source and becomes 255; from 4 to 3 the loop ends
            // before alpha.
            for (int c = 0; c < to; ++c) q[c] = c < from ? p[c] : 255;
        }
    }
    return out;
}

// An image being scaled: 16 bits a channel, rows packed.
struct ScaleImage {
    GLint width;
    GLint height;
    int components;
    // Must hold width * height * components values: Halve and BoxFilter index it without checking.
    std::vector<unsigned short> pixels;
};

// Channels a pixel of the format has; 0 for a format the scaling does not take.
int ScaleComponents(GLenum format) {
    // The order of the channels does not matter here, since each is averaged by itself. The 0
    // makes glu11ScaleImage return GLU_INVALID_ENUM.
    switch (format) {
        case GL_RGB: return 3;
        case GL_RGBA: return 4;
        case GL_LUMINANCE_ALPHA: return 2;
        case GL_LUMINANCE: case GL_ALPHA: case GL_RED: case GL_GREEN: case GL_BLUE: return 1;
        default: return 0;
    }
}

// rowIn is the byte distance between input rows, padding included; only the width * components
// bytes in front of the padding are read.
ScaleImage WidenRows(const unsigned char* in, GLint width, GLint height, int components, size_t rowIn) {
    ScaleImage image{width, height, components, std::vector<unsigned short>(static_cast<size_t>(width) * height * components)};
    for (GLint y = 0; y < height; ++y) {
        for (GLint k = 0; k < width * components; ++k) {
            // Times 257 spreads 0..255 over the whole of 0..65535: 255 becomes 65535 and 128
            // becomes 32896. The shift by 8 in NarrowRows gives the same byte back.
            image.pixels[static_cast<size_t>(y) * width * components + k] = static_cast<unsigned short>(in[y * rowIn + k] * 257);
        }
    }
    return image;
}

// Exactly half the size both ways: each 2 x 2 block averaged.
void Halve(const ScaleImage& before, ScaleImage* after) {
    const int components = before.components;
    // Counted in 16-bit values, not bytes, as it is added to a pointer to them.
    const size_t row = static_cast<size_t>(before.width) * components;
    for (GLint i = 0; i < after->height; ++i) {
        for (GLint j = 0; j < after->width; ++j) {
            // Top left pixel of the block. The reads to its right and below stay inside the image
            // only because the caller has checked that the input is exactly twice the output on
            // both axes.
            const unsigned short* s = before.pixels.data() + (2 * i) * row + static_cast<size_t>(2 * j) * components;
            for (int k = 0; k < components; ++k) {
                // The sum is formed in int, so four values of 65535 fit, and the 2 rounds to
                // nearest: 0, 0, 0 and 257 give 259 / 4 = 64.
                after->pixels[(static_cast<size_t>(i) * after->width + j) * components + k] =
                    static_cast<unsigned short>((s[k] + s[k + components] + s[k + row] + s[k + row + components] + 2) / 4);
            }
        }
    }
}

// Any other size: each output pixel the average of the input area it covers,
// weighted by how much of each input pixel lies in it.
void BoxFilter(const ScaleImage& before, ScaleImage* after) {
    const GLint widthIn = before.width;
    const GLint heightIn = before.height;
    const GLint widthOut = after->width;
    const GLint heightOut = after->height;
    const int components = before.components;
    // Input rows per output row: above 1 when shrinking, below 1 when enlarging.
    const float convy = static_cast<float>(heightIn) / heightOut;
    const float convx = static_cast<float>(widthIn) / widthOut;
    const float halfconvx = convx / 2;
    const float halfconvy = convy / 2;
    for (GLint i = 0; i < heightOut; ++i) {
        // Centre of the output row in input coordinates. Going from 3 rows to 2, convy is 1.5 and
        // the centres are 0.75 and 2.25.
        const float cy = static_cast<float>(convy * (i + 0.5));
        // When shrinking, the window is as high as the output row's share of the input. Otherwise
        // it is one input row high, so enlarging blends neighbouring rows, and at equal height the
        // window i to i + 1 covers just row i.
        const float highy = heightIn > heightOut ? cy + halfconvy : static_cast<float>(cy + 0.5);
        const float lowy = heightIn > heightOut ? cy - halfconvy : static_cast<float>(cy - 0.5);
        for (GLint j = 0; j < widthOut; ++j) {
            const float cx = static_cast<float>(convx * (j + 0.5));
            const float highx = widthIn > widthOut ? cx + halfconvx : static_cast<float>(cx + 0.5);
            const float lowx = widthIn > widthOut ? cx - halfconvx : static_cast<float>(cx - 0.5);
            float totals[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            float area = 0.0f;
            float y = lowy;
            // The window can start below 0: from 2 rows to 4, the first has its centre at 0.25 and
            // begins at -0.25. floor gives row -1 there, where a plain cast would give 0.
            int yint = static_cast<int>(std::floor(y));
            while (y < highy) {
                // Wraps around, so row -1 is the last row and the edges blend with the opposite
                // side, as in a repeating texture. Adding heightIn keeps the remainder from being
                // negative.
                const int yindex = (yint + heightIn) % heightIn;
                // The part of this input row inside the window. For a window from 0 to 1.5, row 0
                // counts 1 - 0 = 1 and row 1 counts 1.5 - 1 = 0.5.
                const float ypercent = highy < yint + 1 ? highy - y : yint + 1 - y;
                float x = lowx;
                int xint = static_cast<int>(std::floor(x));
                while (x < highx) {
                    const int xindex = (xint + widthIn) % widthIn;
                    const float xpercent = highx < xint + 1 ? highx - x : xint + 1 - x;
                    const float percent = xpercent * ypercent;
                    // The weights are summed as they are used, so the division below matches the
                    // weights actually applied.
                    area += percent;
                    const size_t at = (static_cast<size_t>(xindex) + static_cast<size_t>(yindex) * widthIn) * components;
                    for (int k = 0; k < components; ++k) totals[k] += before.pixels[at + k] * percent;
                    ++xint;
                    // After the first, possibly partial, pixel the position moves on to whole
                    // pixel borders.
                    x = static_cast<float>(xint);
                }
                ++yint;
                y = static_cast<float>(yint);
            }
            const size_t at = (static_cast<size_t>(j) + static_cast<size_t>(i) * widthOut) * components;
            for (int k = 0; k < components; ++k) {
                // The 0.5 goes in before the division, so it adds 0.5 to the average at area 1 and
                // 0.125 at area 4; the cast then drops the fraction.
                after->pixels[at + k] = static_cast<unsigned short>((totals[k] + 0.5) / area);
            }
        }
    }
}

// rowOut is the byte distance between output rows. Padding at their ends is left as the caller had
// it.
void NarrowRows(const ScaleImage& image, unsigned char* out, size_t rowOut) {
    const size_t row = static_cast<size_t>(image.width) * image.components;
    for (GLint y = 0; y < image.height; ++y) {
        for (size_t k = 0; k < row; ++k) {
            // Keeps the high byte, which undoes the * 257 exactly for a value that came through
            // unchanged.
            out[y * rowOut + k] = static_cast<unsigned char>(image.pixels[y * row + k] >> 8);
        }
    }
}

}  // namespace

// count is in vertices, not triangles. Each call sets the program, buffer, attributes and texture
// anew, so it does not depend on what was bound before.
void Gl11DrawTriangles(const Gl11Vertex* vertices, int count, int texturing) {
    if (!Ready()) return;
    const Texture& texture = Bound();
    // GL 1.1: texturing with an incomplete texture is as if texturing were off.
    const int textured = texturing && texture.hasImage;
    glUseProgram(raster.program);
    glUniform1i(raster.texturingUniform, textured);
    glBindBuffer(GL_ARRAY_BUFFER, raster.buffer);
    // Replaces the buffer's whole contents with a copy, so the caller may reuse its array after
    // the call.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Gl11Vertex) * count), vertices, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(Gl11Vertex);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // With a buffer bound, the last argument is an offset into it, not an address. The pointer
    // calls record the buffer bound at that moment, so glBindBuffer must come first.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Gl11Vertex, position)));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Gl11Vertex, colour)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Gl11Vertex, texCoord)));
    glActiveTexture(GL_TEXTURE0);
    // The object may still be 0 here; textured is then 0 as well and the shader outputs the plain
    // colour.
    glBindTexture(GL_TEXTURE_2D, texture.object);
    glDrawArrays(GL_TRIANGLES, 0, count);
}

// For a cap not listed, such as GL_LIGHTING, nothing is passed on, since WebGL would answer with
// an error.
int Gl11RasterSwitch(GLenum cap, int on) {
    switch (cap) {
        case GL_BLEND:
        case GL_CULL_FACE:
        case GL_DEPTH_TEST:
        case GL_SCISSOR_TEST:
        case GL_DITHER:
        case GL_POLYGON_OFFSET_FILL:
            if (on) {
                glEnable(cap);
            } else {
                glDisable(cap);
            }
            return 1;
        default:
            return 0;
    }
}

// Makes the WebGL object on a name's first bind. Name 0 gets one of its own too, because WebGL has
// no usable texture behind 0 while GL 1.1 lets the default texture hold an image.
void Gl11RasterBindTexture(GLuint name) {
    Texture& texture = raster.textures[name];
    if (!texture.object) {
        glGenTextures(1, &texture.object);
        // Parameters go to the bound texture, so the new object is bound before its filter is set.
        glBindTexture(GL_TEXTURE_2D, texture.object);
        // GL 1.1's defaults where WebGL's differ.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR);
    }
    raster.bound = name;
    glBindTexture(GL_TEXTURE_2D, texture.object);
}

void Gl11RasterTexParameter(GLenum name, GLint value) {
    // Without an object there is nothing to hold the parameter; this happens for name 0 when it
    // was never bound.
    if (!Bound().object) Gl11RasterBindTexture(raster.bound);
    // WebGL has no border colour; the edge is the nearest it has.
    if (value == GL_CLAMP) value = GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, name, value);
}

void Gl11RasterTexImage(GLint internalFormat, GLsizei width, GLsizei height, GLenum format, GLenum type,
                        const void* pixels) {
    Texture& texture = Bound();
    if (!texture.object) Gl11RasterBindTexture(raster.bound);
    const GLenum base = BaseFormat(internalFormat);
    const auto* bytes = static_cast<const unsigned char*>(pixels);
    std::vector<unsigned char> converted;
    // Only this pair is converted. WebGL refuses other formats that differ from the internal one,
    // and the texture then counts as having no image.
    const bool rgbPair = (base == GL_RGB && format == GL_RGBA) || (base == GL_RGBA && format == GL_RGB);
    GLint alignment = 4;
    if (rgbPair && type == GL_UNSIGNED_BYTE && bytes) {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        converted = Convert(bytes, width, height, format == GL_RGB ? 3 : 4, base == GL_RGB ? 3 : 4, alignment);
        bytes = converted.data();
        // The data now has the internal format's channels, and WebGL wants the two formats equal.
        format = base;
        // Converted rows have no padding. Three RGB pixels take 9 bytes, but at alignment 4 WebGL
        // would step 12 and read the rows askew.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(base), width, height, 0, format, type, bytes);
    // Puts back the caller's alignment, which later uploads and glu11ScaleImage rely on.
    if (!converted.empty()) glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    // Reading the error also clears it. A refused or empty image leaves 0 here, and
    // Gl11DrawTriangles then draws with colour alone.
    Bound().hasImage = glGetError() == GL_NO_ERROR && width > 0 && height > 0;
}

void Gl11RasterDeleteTextures(GLsizei count, const GLuint* names) {
    for (GLsizei k = 0; k < count; ++k) {
        const auto found = raster.textures.find(names[k]);
        // Names without an entry are skipped, and so is a name repeated in the list once its entry
        // is gone.
        if (found == raster.textures.end()) continue;
        glDeleteTextures(1, &found->second.object);
        // Ends the life of found, which is why the test after it compares names[k].
        raster.textures.erase(found);
        // A deleted bound texture leaves the default one bound.
        if (raster.bound == names[k]) Gl11RasterBindTexture(0);
    }
}

int Gl11TextureExists(GLuint name) {
    const auto found = raster.textures.find(name);
    // The entry alone is not enough, as Bound() can create one without any texture object.
    return found != raster.textures.end() && found->second.object != 0;
}

extern "C" {

// WebGL reads RGBA only: RGB is packed from it, bottom row first as GL has it.
void gl11ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels) {
    if (format != GL_RGB || type != GL_UNSIGNED_BYTE) {
        glReadPixels(x, y, width, height, format, type, pixels);
        return;
    }
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    // RGBA rows are multiples of 4 bytes, so at this alignment they fill rgba without gaps. At 8,
    // a row of 3 pixels would take 16 bytes instead of 12 and run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    // The output follows the caller's own alignment: at 4, rows of 5 RGB pixels start 16 bytes
    // apart.
    const size_t row = Aligned(static_cast<size_t>(width) * 3, packAlignment);
    auto* out = static_cast<unsigned char*>(pixels);
    for (GLsizei r = 0; r < height; ++r) {
        for (GLsizei c = 0; c < width; ++c) {
            // Copies three of the four bytes, leaving out alpha.
            std::memcpy(out + r * row + static_cast<size_t>(c) * 3, rgba.data() + (static_cast<size_t>(r) * width + c) * 4, 3);
        }
    }
}

// GLU's box filter: every output pixel averages the input area it covers, in
// 16 bits a channel (a byte b is b * 257), and an exact halving averages
// 2 x 2 blocks. Rows are laid out by the unpack and pack alignments.
GLint glu11ScaleImage(GLenum format, GLint widthIn, GLint heightIn, GLenum typeIn, const void* dataIn,
                      GLint widthOut, GLint heightOut, GLenum typeOut, void* dataOut) {
    // Zero is tested before negative, so a 0 in one size returns success even beside a negative
    // one, with dataOut untouched.
    if (widthIn == 0 || heightIn == 0 || widthOut == 0 || heightOut == 0) return 0;
    if (widthIn < 0 || heightIn < 0 || widthOut < 0 || heightOut < 0) return GLU_INVALID_VALUE;
    const int components = ScaleComponents(format);
    if (components == 0) return GLU_INVALID_ENUM;
    if (typeIn != GL_UNSIGNED_BYTE || typeOut != GL_UNSIGNED_BYTE) return GLU_INVALID_ENUM;
    GLint unpackAlignment = 4;
    GLint packAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    // The whole input is copied before anything is written, so dataOut may overlap dataIn.
    const ScaleImage before = WidenRows(static_cast<const unsigned char*>(dataIn), widthIn, heightIn, components,
                                        Aligned(static_cast<size_t>(widthIn) * components, unpackAlignment));
    ScaleImage after{widthOut, heightOut, components,
                     std::vector<unsigned short>(static_cast<size_t>(widthOut) * heightOut * components)};
    // Both axes must halve. 640 x 480 to 320 x 240 comes here, while 640 x 480 to 320 x 480 goes
    // through BoxFilter.
    if (widthIn == widthOut * 2 && heightIn == heightOut * 2) {
        Halve(before, &after);
    } else {
        BoxFilter(before, &after);
    }
    NarrowRows(after, static_cast<unsigned char*>(dataOut),
               Aligned(static_cast<size_t>(widthOut) * components, packAlignment));
    return 0;
}

}  // extern "C"
