// The GL 1.1 subset's commands as they are called: each runs at once, or
// goes into the display list being compiled, to run when the list is called.
#include <cstring>
#include <unordered_map>
#include <vector>

#include "gl/web/gl11.h"

namespace {

// Deepest chain of lists calling lists. It also ends a list that calls itself, which would
// otherwise recurse without end.
constexpr int kListNesting = 64;

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// One command of a display list with its arguments.
enum class Op {
    Begin, End, Vertex, Normal, Colour, TexCoord, MatrixMode, LoadIdentity, PushMatrix, PopMatrix,
    LoadMatrix, MultMatrix, Translate, Rotate, Scale, Viewport, Enable, Disable, ShadeModel, Light,
    ColorMaterial, BlendFunc, CullFace, Clear, ClearColor, CallList, BindTexture, TexParameter, TexImage,
};

// One record serves all commands, and op decides which fields count: e for enums, i for integers,
// f for floats. The matrix and pixels are copies that the record owns, so a list does not depend
// on the caller's memory after the call that recorded it.
struct ListOp {
    Op op;
    GLenum e[2];
    GLint i[6];
    float f[4];
    std::vector<float> matrix;
    std::vector<unsigned char> pixels;
};


// State behind recording and replay. A compiling value of 0 means that no list is open, which
// works because gl11NewList refuses 0 as a name. Commands gather in compiled and reach lists at
// gl11EndList, so an earlier list of the same name stays callable until then.
struct Lists {
    std::unordered_map<GLuint, std::vector<ListOp>> lists;
    GLuint compiling = 0;
    GLenum compileMode = GL_COMPILE;
    std::vector<ListOp> compiled;
    int callDepth = 0;
};

Lists lists;

// Declared ahead because Execute and CallList call each other when one list calls another.
void CallList(GLuint list);

// Runs one command, whether it comes straight from Do or from a stored list. The fields it reads
// for each Op must match those the gl11 function below filled in.
void Execute(const ListOp& op) {
    switch (op.op) {
        case Op::Begin: Gl11RunBegin(op.e[0]); break;
        case Op::End: Gl11RunEnd(); break;
        case Op::Vertex: Gl11RunVertex(op.f[0], op.f[1], op.f[2]); break;
        case Op::Normal: Gl11RunNormal(op.f); break;
        case Op::Colour: Gl11RunColour(op.f); break;
        case Op::TexCoord: Gl11RunTexCoord(op.f); break;
        case Op::MatrixMode: Gl11RunMatrixMode(op.e[0]); break;
        case Op::LoadIdentity: Gl11RunLoadMatrix(kIdentity); break;
        case Op::PushMatrix: Gl11RunPushMatrix(); break;
        case Op::PopMatrix: Gl11RunPopMatrix(); break;
        case Op::LoadMatrix: Gl11RunLoadMatrix(op.matrix.data()); break;
        case Op::MultMatrix: Gl11RunMultMatrix(op.matrix.data()); break;
        case Op::Translate: Gl11RunTranslate(op.f[0], op.f[1], op.f[2]); break;
        case Op::Rotate: Gl11RunRotate(op.f[0], op.f[1], op.f[2], op.f[3]); break;
        case Op::Scale: Gl11RunScale(op.f[0], op.f[1], op.f[2]); break;
        case Op::Viewport: glViewport(op.i[0], op.i[1], op.i[2], op.i[3]); break;
        case Op::Enable: Gl11RunSwitch(op.e[0], 1); break;
        case Op::Disable: Gl11RunSwitch(op.e[0], 0); break;
        case Op::ShadeModel: Gl11RunShadeModel(op.e[0]); break;
        case Op::Light: Gl11RunLight(op.e[0], op.e[1], op.f); break;
        case Op::ColorMaterial: Gl11RunColorMaterial(op.e[1]); break;
        case Op::BlendFunc: glBlendFunc(op.e[0], op.e[1]); break;
        case Op::CullFace: glCullFace(op.e[0]); break;
        case Op::Clear: glClear(static_cast<GLbitfield>(op.i[0])); break;
        case Op::ClearColor: glClearColor(op.f[0], op.f[1], op.f[2], op.f[3]); break;
        // The list is looked up when the command runs, not when it is recorded, so redefining a
        // list also changes what the lists calling it draw.
        case Op::CallList: CallList(static_cast<GLuint>(op.i[0])); break;
        case Op::BindTexture: Gl11RasterBindTexture(static_cast<GLuint>(op.i[0])); break;
        case Op::TexParameter: Gl11RasterTexParameter(op.e[0], op.i[0]); break;
        case Op::TexImage:
            // A record without pixels stands for a null pointer from the caller, which makes WebGL
            // set aside the image without data.
            Gl11RasterTexImage(op.i[0], op.i[1], op.i[2], op.e[0], op.e[1], op.pixels.empty() ? nullptr : op.pixels.data());
            break;
    }
}

// An unknown list is ignored, and so is a call beyond the nesting limit. No Op defines a list,
// which matters because the loop walks the stored vector in place.
void CallList(GLuint list) {
    if (lists.callDepth >= kListNesting) return;
    const auto found = lists.lists.find(list);
    if (found == lists.lists.end()) return;
    ++lists.callDepth;
    for (const ListOp& op : found->second) Execute(op);
    --lists.callDepth;
}

// Runs a command, or records it while a list is compiled (and then runs it
// too for GL_COMPILE_AND_EXECUTE).
void Do(ListOp op) {
    if (lists.compiling) {
        // A copy is stored, since with GL_COMPILE_AND_EXECUTE the same op still has to run below.
        lists.compiled.push_back(op);
        if (lists.compileMode == GL_COMPILE) return;
    }
    Execute(op);
}


ListOp Make(Op code) {
    // The braces zero the arrays, so arguments that a command does not set are recorded as 0 and
    // not as garbage.
    ListOp op{};
    op.op = code;
    return op;
}

ListOp WithEnums(Op code, GLenum a, GLenum b = 0) {
    ListOp op = Make(code);
    op.e[0] = a;
    op.e[1] = b;
    return op;
}

ListOp WithFloats(Op code, float a, float b, float c = 0.0f, float d = 0.0f) {
    ListOp op = Make(code);
    op.f[0] = a;
    op.f[1] = b;
    op.f[2] = c;
    op.f[3] = d;
    return op;
}

ListOp WithMatrix(Op code, const float* m) {
    ListOp op = Make(code);
    // Takes 16 floats from the caller, who must supply that many.
    op.matrix.assign(m, m + 16);
    return op;
}

ListOp WithInt(Op code, GLint value) {
    ListOp op = Make(code);
    op.i[0] = value;
    return op;
}

// Bytes per row of an image as the unpack alignment lays it out.
size_t RowBytes(GLsizei width, GLenum format, GLenum type, GLint alignment) {
    // Formats not named below count as four components, as GL_RGBA does. For 5 RGB pixels in bytes
    // at alignment 4, a row has 15 bytes and takes 16.
    int components = 4;
    if (format == GL_RGB) components = 3;
    if (format == GL_LUMINANCE_ALPHA) components = 2;
    if (format == GL_LUMINANCE || format == GL_ALPHA) components = 1;
    const size_t bytes = static_cast<size_t>(width) * components * (type == GL_UNSIGNED_BYTE ? 1 : 4);
    const size_t a = alignment > 0 ? static_cast<size_t>(alignment) : 1;
    return (bytes + a - 1) / a * a;
}


}  // namespace

extern "C" {

void gl11Begin(GLenum mode) {
    // A refused call sets the error and returns before Do, so it is neither run nor recorded. The
    // checks in the functions below work the same way.
    if (Gl11InBegin()) {
        Gl11SetError(GL_INVALID_OPERATION);
        return;
    }
    Do(WithEnums(Op::Begin, mode));
}
void gl11End() { Do(Make(Op::End)); }
void gl11Vertex3f(GLfloat x, GLfloat y, GLfloat z) { Do(WithFloats(Op::Vertex, x, y, z)); }
void gl11Vertex3fv(const GLfloat* v) { Do(WithFloats(Op::Vertex, v[0], v[1], v[2])); }
void gl11Normal3f(GLfloat x, GLfloat y, GLfloat z) { Do(WithFloats(Op::Normal, x, y, z)); }
void gl11Normal3fv(const GLfloat* v) { Do(WithFloats(Op::Normal, v[0], v[1], v[2])); }
// A colour of three components gets alpha 1, so that the Colour command has four values whichever
// function it came from.
void gl11Color3f(GLfloat r, GLfloat g, GLfloat b) { Do(WithFloats(Op::Colour, r, g, b, 1.0f)); }
void gl11Color3fv(const GLfloat* v) { Do(WithFloats(Op::Colour, v[0], v[1], v[2], 1.0f)); }
void gl11Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { Do(WithFloats(Op::Colour, r, g, b, a)); }
void gl11Color4fv(const GLfloat* v) { Do(WithFloats(Op::Colour, v[0], v[1], v[2], v[3])); }
void gl11TexCoord2f(GLfloat s, GLfloat t) { Do(WithFloats(Op::TexCoord, s, t)); }
void gl11TexCoord2fv(const GLfloat* v) { Do(WithFloats(Op::TexCoord, v[0], v[1])); }

void gl11MatrixMode(GLenum mode) {
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION) {
        Gl11SetError(GL_INVALID_ENUM);
        return;
    }
    Do(WithEnums(Op::MatrixMode, mode));
}
void gl11LoadIdentity() { Do(Make(Op::LoadIdentity)); }
void gl11PushMatrix() { Do(Make(Op::PushMatrix)); }
void gl11PopMatrix() { Do(Make(Op::PopMatrix)); }
void gl11LoadMatrixf(const GLfloat* m) { Do(WithMatrix(Op::LoadMatrix, m)); }
void gl11MultMatrixf(const GLfloat* m) { Do(WithMatrix(Op::MultMatrix, m)); }
void gl11MultMatrixd(const GLdouble* m) {
    // Matrices are kept as floats, so doubles are narrowed here before they are recorded or run.
    float single[16];
    for (int k = 0; k < 16; ++k) single[k] = static_cast<float>(m[k]);
    Do(WithMatrix(Op::MultMatrix, single));
}
void gl11Translatef(GLfloat x, GLfloat y, GLfloat z) { Do(WithFloats(Op::Translate, x, y, z)); }
// The angle goes first, into f[0], and the axis into f[1] to f[3], as Execute passes them on.
void gl11Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) { Do(WithFloats(Op::Rotate, angle, x, y, z)); }
void gl11Scalef(GLfloat x, GLfloat y, GLfloat z) { Do(WithFloats(Op::Scale, x, y, z)); }
void gl11Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    ListOp op = Make(Op::Viewport);
    op.i[0] = x;
    op.i[1] = y;
    op.i[2] = width;
    op.i[3] = height;
    Do(op);
}

void gl11Enable(GLenum cap) { Do(WithEnums(Op::Enable, cap)); }
void gl11Disable(GLenum cap) { Do(WithEnums(Op::Disable, cap)); }

void gl11ShadeModel(GLenum mode) { Do(WithEnums(Op::ShadeModel, mode)); }
void gl11Lightf(GLenum light, GLenum name, GLfloat value) {
    ListOp op = WithEnums(Op::Light, light, name);
    op.f[0] = value;
    Do(op);
}
void gl11Lightfv(GLenum light, GLenum name, const GLfloat* values) {
    ListOp op = WithEnums(Op::Light, light, name);
    // Reads four floats for the colours and the position, and a single one for other names, whose
    // pointer may lead to just one value. The rest of f stays 0.
    const int count = name == GL_AMBIENT || name == GL_DIFFUSE || name == GL_SPECULAR || name == GL_POSITION ? 4 : 1;
    std::memcpy(op.f, values, sizeof(float) * count);
    Do(op);
}
void gl11ColorMaterial(GLenum face, GLenum mode) { Do(WithEnums(Op::ColorMaterial, face, mode)); }
void gl11BlendFunc(GLenum source, GLenum destination) { Do(WithEnums(Op::BlendFunc, source, destination)); }
void gl11CullFace(GLenum face) { Do(WithEnums(Op::CullFace, face)); }
void gl11Clear(GLbitfield mask) { Do(WithInt(Op::Clear, static_cast<GLint>(mask))); }
void gl11ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { Do(WithFloats(Op::ClearColor, r, g, b, a)); }
// Runs at once even while a list is being compiled, because GL does not put glFlush into lists.
void gl11Flush() { glFlush(); }

GLuint gl11GenLists(GLsizei range) {
    if (range <= 0) return 0;
    // Looks for the lowest run of free names. With 1, 2 and 4 taken and a range of 2, the start
    // moves from 1 to 2 to 3, finds 4 taken, moves to 5 and returns 5.
    GLuint first = 1;
    for (;;) {
        GLsizei free = 0;
        while (free < range && !lists.lists.count(first + free)) ++free;
        if (free == range) break;
        // The name at first + free is taken, so no run may include it and the search goes on just
        // after it.
        first += free + 1;
    }
    // Taken: an empty list stands for each name until it is compiled.
    for (GLsizei k = 0; k < range; ++k) lists.lists[first + k];
    return first;
}

void gl11NewList(GLuint list, GLenum mode) {
    if (list == 0 || (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE)) {
        Gl11SetError(list == 0 ? GL_INVALID_VALUE : GL_INVALID_ENUM);
        return;
    }
    // Lists cannot be nested while compiling. The open one stays as it is and goes on recording.
    if (lists.compiling) {
        Gl11SetError(GL_INVALID_OPERATION);
        return;
    }
    lists.compiling = list;
    lists.compileMode = mode;
    lists.compiled.clear();
}

void gl11EndList() {
    if (!lists.compiling) {
        Gl11SetError(GL_INVALID_OPERATION);
        return;
    }
    // Replaces whatever the name held before. This must come before compiling is reset, since
    // compiling is the key.
    lists.lists[lists.compiling] = std::move(lists.compiled);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    lists.compiled.clear();
    lists.compiling = 0;
}

void gl11CallList(GLuint list) { Do(WithInt(Op::CallList, static_cast<GLint>(list))); }
GLboolean gl11IsList(GLuint list) { return lists.lists.count(list) ? GL_TRUE : GL_FALSE; }

void gl11BindTexture(GLenum target, GLuint name) {
    if (target != GL_TEXTURE_2D) {
        Gl11SetError(GL_INVALID_ENUM);
        return;
    }
    Do(WithInt(Op::BindTexture, static_cast<GLint>(name)));
}

void gl11TexParameteri(GLenum target, GLenum name, GLint value) {
    if (target != GL_TEXTURE_2D) {
        Gl11SetError(GL_INVALID_ENUM);
        return;
    }
    ListOp op = WithEnums(Op::TexParameter, name);
    // The target need not be recorded, since GL_TEXTURE_2D is the one value that gets this far.
    op.i[0] = value;
    Do(op);
}

void gl11TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                    GLenum format, GLenum type, const void* pixels) {
    // Accepts the base level without a border and with sizes of 0 or more. A wrong target gives
    // GL_INVALID_ENUM, the other refusals GL_INVALID_VALUE.
    if (target != GL_TEXTURE_2D || level != 0 || border != 0 || width < 0 || height < 0) {
        Gl11SetError(target != GL_TEXTURE_2D ? GL_INVALID_ENUM : GL_INVALID_VALUE);
        return;
    }
    ListOp op = WithEnums(Op::TexImage, format, type);
    op.i[0] = internalFormat;
    op.i[1] = width;
    op.i[2] = height;
    // This path goes round Do because op.pixels is still empty here, and Execute would pass that
    // on as a null pointer.
    if (!lists.compiling) {
        // No copy outside a list: the caller's pixels are read at once.
        Gl11RasterTexImage(internalFormat, width, height, format, type, pixels);
        return;
    }
    if (pixels) {
        GLint alignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        // The alignment in force now tells how many bytes the caller's image spans: 5 x 4 RGB
        // bytes at alignment 4 take 16 * 4 = 64. They are copied because the list may run long
        // after the caller has freed them.
        const size_t size = RowBytes(width, format, type, alignment) * static_cast<size_t>(height);
        const auto* bytes = static_cast<const unsigned char*>(pixels);
        op.pixels.assign(bytes, bytes + size);
    }
    Do(op);
}

// Takes effect at once and is not recorded, so gl11TexImage2D finds the right alignment when it
// copies an image into a list.
void gl11PixelStorei(GLenum name, GLint value) { glPixelStorei(name, value); }

}  // extern "C"

// Gives 0 when no list is being compiled.
GLuint Gl11CompilingList() {
    return lists.compiling;
}
