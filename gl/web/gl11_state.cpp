// The GL 1.1 subset's vertex side: current vertex attributes, the matrix
// stacks, lighting per vertex, primitives made into triangles. Arithmetic is
// single precision in the order of a desktop GL's fixed function, so the page
// draws what the desktop draws.
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "gl/web/gl11.h"

namespace {

constexpr int kLightCount = 8;
// Each stack holds at most 32 matrices, counting the identity it starts with, so Push succeeds 31
// times in a row from the start.
constexpr size_t kStackDepth = 32;

struct Matrix {
    float m[16];
};

const Matrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// position[3] picks the kind of light in LitColour: 0 makes it directional, with xyz pointing
// towards the light and no attenuation; otherwise xyz / w is a point in eye space.
struct Light {
    float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float diffuse[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float position[4] = {0.0f, 0.0f, 1.0f, 0.0f};  // eye coordinates
    float attenuation[3] = {1.0f, 0.0f, 0.0f};      // constant, linear, quadratic
    int enabled = 0;
};

// The one set of state behind every call here. EmitVertex bakes matrices, colour and lighting into
// each vertex, so a later change leaves queued vertices alone. Both stacks start with one matrix
// and Pop keeps the last, which is what makes each back() valid.
struct State {
    GLenum matrixMode = GL_MODELVIEW;
    std::vector<Matrix> modelview{kIdentity};
    std::vector<Matrix> projection{kIdentity};
    // Cached projection times modelview, current only while mvpDirty is 0. Code that changes the
    // top of either stack must set the flag, through Top or by hand as Pop does.
    Matrix mvp = kIdentity;
    int mvpDirty = 0;

    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float normal[3] = {0.0f, 0.0f, 1.0f};
    float texCoord[2] = {0.0f, 0.0f};
    // The front material (lighting is one-sided, so it is every face's).
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    float modelAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    Light lights[kLightCount];
    GLenum colorMaterialMode = GL_AMBIENT_AND_DIFFUSE;
    int colorMaterial = 0;
    int lighting = 0;
    int texturing = 0;
    int normalize = 0;
    GLenum shadeModel = GL_SMOOTH;

    int inBegin = 0;
    GLenum primitive = GL_TRIANGLES;
    // The vertices as the caller gave them, transformed and coloured; EndPrimitive regroups them
    // into triangles. Both vectors are cleared, not replaced, so their storage is reused.
    std::vector<Gl11Vertex> vertices;
    std::vector<Gl11Vertex> triangles;

    // A name is reserved here as soon as it is handed out, because the texture itself may not
    // exist until a later bind.
    std::set<GLuint> handedOutTextures;
    GLenum error = GL_NO_ERROR;
};

State state;

// The first error stays until gl11GetError reads it; later ones are dropped meanwhile.
void SetError(GLenum error) {
    if (state.error == GL_NO_ERROR) state.error = error;
}

// Matrices are column-major, as GL keeps them; m[col * 4 + row].
void Multiply(const float* a, const float* b, float* out) {
    // Built in a local array so that out may be the same array as a or b: the columns of b are
    // read again for each row. MultTop relies on this.
    float product[16];
    for (int row = 0; row < 4; ++row) {
        const float a0 = a[row], a1 = a[4 + row], a2 = a[8 + row], a3 = a[12 + row];
        for (int col = 0; col < 4; ++col) {
            const float* bc = b + col * 4;
            product[col * 4 + row] = a0 * bc[0] + a1 * bc[1] + a2 * bc[2] + a3 * bc[3];
        }
    }
    std::memcpy(out, product, sizeof product);
}

void Transform(const float* m, const float* v, float* out) {
    for (int row = 0; row < 4; ++row) {
        out[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
    }
}

// Any mode other than GL_PROJECTION selects the modelview stack.
std::vector<Matrix>& Stack() {
    return state.matrixMode == GL_PROJECTION ? state.projection : state.modelview;
}

// For callers that are about to write: the cached product is marked stale up front. The pointer
// must not be kept across a Push, which may move the stack's storage.
float* Top() {
    state.mvpDirty = 1;
    return Stack().back().m;
}

// The new matrix goes on the right, so the transform given last is the first to reach a vertex.
void MultTop(const float* m) {
    float* top = Top();
    Multiply(top, m, top);
}

const float* Mvp() {
    // The product is formed on the first vertex after a change, so a run of matrix calls costs one
    // multiplication here.
    if (state.mvpDirty) {
        Multiply(state.projection.back().m, state.modelview.back().m, state.mvp.m);
        state.mvpDirty = 0;
    }
    return state.mvp.m;
}

// The normal matrix: the transposed inverse of the modelview's upper 3 x 3,
// applied to n.
void EyeNormal(const float* m, const float* n, float* out) {
    // The letters run along the rows of the 3 x 3, while m is stored by columns; hence the steps
    // of 4.
    const float a = m[0], b = m[4], c = m[8];
    const float d = m[1], e = m[5], f = m[9];
    const float g = m[2], h = m[6], k = m[10];
    const float c00 = e * k - f * h, c01 = f * g - d * k, c02 = d * h - e * g;
    const float c10 = c * h - b * k, c11 = a * k - c * g, c12 = b * g - a * h;
    const float c20 = b * f - c * e, c21 = c * d - a * f, c22 = a * e - b * d;
    const float det = a * c00 + b * c01 + c * c02;
    // A singular matrix yields a zero normal instead of infinities. With a uniform scale of 2 the
    // cofactors are 4 and the determinant 8, so (0, 0, 1) becomes (0, 0, 0.5): lighting would dim
    // by half unless GL_NORMALIZE is on.
    const float inv = det != 0.0f ? 1.0f / det : 0.0f;
    // The inverse's transpose is the cofactor matrix over the determinant.
    out[0] = (c00 * n[0] + c01 * n[1] + c02 * n[2]) * inv;
    out[1] = (c10 * n[0] + c11 * n[1] + c12 * n[2]) * inv;
    out[2] = (c20 * n[0] + c21 * n[1] + c22 * n[2]) * inv;
}

float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Copies the current colour into the material parts the mode names. It has to run whenever the
// colour, the mode or the switch changes; with tracking off it returns early and the material
// keeps the last colour it was given.
void TrackColour() {
    if (!state.colorMaterial) return;
    const GLenum mode = state.colorMaterialMode;
    if (mode == GL_AMBIENT || mode == GL_AMBIENT_AND_DIFFUSE) std::memcpy(state.ambient, state.colour, sizeof state.ambient);
    if (mode == GL_DIFFUSE || mode == GL_AMBIENT_AND_DIFFUSE) std::memcpy(state.diffuse, state.colour, sizeof state.diffuse);
}

// OpenGL 1.1's lighting equation without the specular term (materials keep
// their black specular and emission): scene ambient plus, per light, its
// attenuated ambient and diffuse parts.
void LitColour(const float* eye, float* out) {
    float n[3];
    EyeNormal(state.modelview.back().m, state.normal, n);
    if (state.normalize) {
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A zero normal stays zero, which leaves only the ambient terms.
        if (length > 0.0f) {
            for (float& c : n) c /= length;
        }
    }
    float sum[3];
    for (int c = 0; c < 3; ++c) sum[c] = state.ambient[c] * state.modelAmbient[c];
    for (const Light& light : state.lights) {
        if (!light.enabled) continue;
        float vp[3];
        float attenuation = 1.0f;
        if (light.position[3] != 0.0f) {
            const float wInverse = 1.0f / light.position[3];
            for (int c = 0; c < 3; ++c) vp[c] = light.position[c] * wInverse - eye[c];
            const float squared = vp[0] * vp[0] + vp[1] * vp[1] + vp[2] * vp[2];
            const float distance = std::sqrt(squared);
            // A vertex exactly at the light gets a zero direction, so nDotL is 0 and only the
            // light's ambient part counts.
            const float inverse = distance > 0.0f ? 1.0f / distance : 0.0f;
            for (float& c : vp) c *= inverse;
            attenuation = 1.0f / (light.attenuation[0] + light.attenuation[1] * distance +
                                  light.attenuation[2] * squared);
        } else {
            const float* p = light.position;
            const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            const float inverse = length > 0.0f ? 1.0f / length : 0.0f;
            for (int c = 0; c < 3; ++c) vp[c] = p[c] * inverse;
        }
        float nDotL = n[0] * vp[0] + n[1] * vp[1] + n[2] * vp[2];
        // Faces turned away get no diffuse light, but still the light's ambient part.
        if (nDotL < 0.0f) nDotL = 0.0f;
        for (int c = 0; c < 3; ++c) {
            // With attenuation 1, nDotL 0.5, light diffuse 1, material diffuse 0.8 and no light
            // ambient, this adds 0.4. The sum may pass 1 here; it is clamped once, after the last
            // light.
            sum[c] += attenuation * (light.ambient[c] * state.ambient[c] + nDotL * light.diffuse[c] * state.diffuse[c]);
        }
    }
    for (int c = 0; c < 3; ++c) out[c] = Clamp01(sum[c]);
    // Alpha comes from the material's diffuse colour alone; lights don't change it.
    out[3] = Clamp01(state.diffuse[3]);
}

void EmitVertex(float x, float y, float z) {
    // A vertex outside begin and end is dropped without an error.
    if (!state.inBegin) return;
    const float object[4] = {x, y, z, 1.0f};
    Gl11Vertex vertex;
    Transform(Mvp(), object, vertex.position);
    if (state.lighting) {
        float eye[4];
        // Lighting needs eye coordinates, from the modelview alone; the clip position above
        // already includes the projection.
        Transform(state.modelview.back().m, object, eye);
        LitColour(eye, vertex.colour);
    } else {
        for (int c = 0; c < 4; ++c) vertex.colour[c] = Clamp01(state.colour[c]);
    }
    vertex.texCoord[0] = state.texCoord[0];
    vertex.texCoord[1] = state.texCoord[1];
    state.vertices.push_back(vertex);
}

// Appends copies of three queued vertices. Under flat shading the copies take all four colour
// components of v[provoking]; the queued vertices keep their own, since a neighbouring triangle
// may need them.
void Triangle(int a, int b, int c, int provoking) {
    const std::vector<Gl11Vertex>& v = state.vertices;
    const size_t first = state.triangles.size();
    state.triangles.push_back(v[a]);
    state.triangles.push_back(v[b]);
    state.triangles.push_back(v[c]);
    if (state.shadeModel == GL_FLAT) {
        for (size_t k = first; k < first + 3; ++k) {
            std::memcpy(state.triangles[k].colour, v[provoking].colour, sizeof v[provoking].colour);
        }
    }
}

// The primitive as triangles; flat shading takes the colour of the vertex
// GL 1.1 names for each. Points and lines are not part of the subset.
void EndPrimitive() {
    if (!state.inBegin) {
        SetError(GL_INVALID_OPERATION);
        return;
    }
    // Cleared before the draw, so the state is already outside the primitive whatever follows.
    state.inBegin = 0;
    const int n = static_cast<int>(state.vertices.size());
    state.triangles.clear();
    switch (state.primitive) {
        case GL_TRIANGLES:
            // Leftover vertices are ignored: 7 vertices make triangles from 0-2 and 3-5, and
            // vertex 6 is dropped.
            for (int i = 0; i + 2 < n; i += 3) Triangle(i, i + 1, i + 2, i + 2);
            break;
        case GL_QUADS:
            // Split along the second diagonal, as desktop GL does, so the
            // halves interpolate (and sample) as the desktop's do.
            for (int i = 0; i + 3 < n; i += 4) {
                Triangle(i, i + 1, i + 3, i + 3);
                Triangle(i + 1, i + 2, i + 3, i + 3);
            }
            break;
        case GL_QUAD_STRIP:
            // Each pair of vertices after the first closes a quad whose outline is i, i + 1, i +
            // 3, i + 2; 6 vertices give quads at i = 0 and 2, so four triangles.
            for (int i = 0; i + 3 < n; i += 2) {
                Triangle(i, i + 1, i + 3, i + 3);
                Triangle(i, i + 3, i + 2, i + 3);
            }
            break;
        case GL_TRIANGLE_STRIP:
            for (int i = 0; i + 2 < n; ++i) {
                if (i % 2 == 0) {
                    Triangle(i, i + 1, i + 2, i + 2);
                } else {
                    // Every odd triangle swaps its first two corners to keep the winding of the
                    // even ones; otherwise face culling would drop every other triangle. Five
                    // vertices give (0,1,2), (2,1,3), (2,3,4).
                    Triangle(i + 1, i, i + 2, i + 2);
                }
            }
            break;
        case GL_TRIANGLE_FAN:
            for (int i = 1; i + 1 < n; ++i) Triangle(0, i, i + 1, i + 1);
            break;
        case GL_POLYGON:
            // The same fan as above, but flat shading takes the polygon's first vertex instead of
            // each triangle's last.
            for (int i = 1; i + 1 < n; ++i) Triangle(0, i, i + 1, 0);
            break;
        // Other modes leave the triangle list empty, so nothing is drawn and no error is set.
        default:
            break;
    }
    state.vertices.clear();
    if (!state.triangles.empty()) {
        Gl11DrawTriangles(state.triangles.data(), static_cast<int>(state.triangles.size()), state.texturing);
    }
}

Light* LightOf(GLenum light) {
    if (light < GL_LIGHT0 || light >= GL_LIGHT0 + kLightCount) {
        SetError(GL_INVALID_ENUM);
        return nullptr;
    }
    return &state.lights[light - GL_LIGHT0];
}

// v must hold four floats for the colours and the position; the attenuation cases read only v[0].
void SetLight(GLenum which, GLenum name, const float* v) {
    Light* light = LightOf(which);
    if (!light) return;
    switch (name) {
        case GL_AMBIENT: std::memcpy(light->ambient, v, sizeof light->ambient); break;
        case GL_DIFFUSE: std::memcpy(light->diffuse, v, sizeof light->diffuse); break;
        // The position is kept in eye coordinates, through the modelview of the moment.
        case GL_POSITION: Transform(state.modelview.back().m, v, light->position); break;
        case GL_CONSTANT_ATTENUATION: light->attenuation[0] = v[0]; break;
        case GL_LINEAR_ATTENUATION: light->attenuation[1] = v[0]; break;
        case GL_QUADRATIC_ATTENUATION: light->attenuation[2] = v[0]; break;
        // Every material's specular colour is black: a light's specular colour changes nothing.
        case GL_SPECULAR: break;
        default: SetError(GL_INVALID_ENUM); break;
    }
}

void Switch(GLenum cap, int on) {
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + kLightCount) {
        state.lights[cap - GL_LIGHT0].enabled = on;
        return;
    }
    switch (cap) {
        case GL_LIGHTING: state.lighting = on; break;
        case GL_TEXTURE_2D: state.texturing = on; break;
        case GL_NORMALIZE: state.normalize = on; break;
        case GL_COLOR_MATERIAL:
            state.colorMaterial = on;
            // Turning tracking on takes the current colour at once, without waiting for the next
            // colour call.
            TrackColour();
            break;
        default:
            // Switches not kept here go to the raster side, whose 0 is reported as an invalid
            // enum.
            if (!Gl11RasterSwitch(cap, on)) SetError(GL_INVALID_ENUM);
            break;
    }
}

void Rotate(float angle, float x, float y, float z) {
    // The radians are formed in double precision; only the finished sine and cosine are rounded to
    // float.
    const float s = static_cast<float>(std::sin(angle * M_PI / 180.0));
    const float c = static_cast<float>(std::cos(angle * M_PI / 180.0));
    float m[16];
    std::memcpy(m, kIdentity.m, sizeof m);
    // Turns about one axis set their four entries directly, as desktop GL does.
    if (x == 0.0f && y == 0.0f && z != 0.0f) {
        m[0] = c;
        m[5] = c;
        m[4] = z < 0.0f ? s : -s;
        m[1] = z < 0.0f ? -s : s;
    } else if (x == 0.0f && z == 0.0f && y != 0.0f) {
        m[0] = c;
        m[10] = c;
        m[8] = y < 0.0f ? -s : s;
        m[2] = y < 0.0f ? s : -s;
    } else if (y == 0.0f && z == 0.0f && x != 0.0f) {
        m[5] = c;
        m[10] = c;
        m[9] = x < 0.0f ? s : -s;
        m[6] = x < 0.0f ? -s : s;
    } else {
        const float length = std::sqrt(x * x + y * y + z * z);
        // An axis this short has no usable direction, so the call leaves the matrix as it was. It
        // also keeps the divisions below away from zero.
        if (length <= 1.0e-4f) return;
        x /= length;
        y /= length;
        z /= length;
        const float one = 1.0f - c;
        m[0] = one * x * x + c;
        m[4] = one * x * y - z * s;
        m[8] = one * z * x + y * s;
        m[1] = one * x * y + z * s;
        m[5] = one * y * y + c;
        m[9] = one * y * z - x * s;
        m[2] = one * z * x - y * s;
        m[6] = one * y * z + x * s;
        m[10] = one * z * z + c;
    }
    MultTop(m);
}

void Translate(float x, float y, float z) {
    float* m = Top();
    // The product with a translation matrix changes only the last column, which is updated in
    // place. The offset runs along the matrix's current axes, so after a rotation it follows the
    // turned ones.
    for (int row = 0; row < 4; ++row) m[12 + row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
}

void Scale(float x, float y, float z) {
    float* m = Top();
    // Scaling on the right multiplies whole columns; the translation column stays as it is.
    for (int row = 0; row < 4; ++row) {
        m[row] *= x;
        m[4 + row] *= y;
        m[8 + row] *= z;
    }
}

void Push() {
    std::vector<Matrix>& stack = Stack();
    if (stack.size() >= kStackDepth) {
        SetError(GL_STACK_OVERFLOW);
        return;
    }
    // The copy equals the old top, so the cached product remains valid and needs no flag.
    stack.push_back(stack.back());
}

void Pop() {
    std::vector<Matrix>& stack = Stack();
    if (stack.size() <= 1) {
        SetError(GL_STACK_UNDERFLOW);
        return;
    }
    stack.pop_back();
    // The uncovered matrix may differ from the one just removed.
    state.mvpDirty = 1;
}

}  // namespace

void Gl11SetError(GLenum error) {
    SetError(error);
}

int Gl11InBegin() {
    return state.inBegin;
}

// Drops whatever was queued and starts afresh; the mode is not checked until EndPrimitive.
void Gl11RunBegin(GLenum mode) {
    state.inBegin = 1;
    state.primitive = mode;
    state.vertices.clear();
}

void Gl11RunEnd() { EndPrimitive(); }
void Gl11RunVertex(float x, float y, float z) { EmitVertex(x, y, z); }
void Gl11RunNormal(const float* n) { std::memcpy(state.normal, n, sizeof state.normal); }

void Gl11RunColour(const float* rgba) {
    std::memcpy(state.colour, rgba, sizeof state.colour);
    TrackColour();
}

void Gl11RunTexCoord(const float* st) { std::memcpy(state.texCoord, st, sizeof state.texCoord); }
void Gl11RunMatrixMode(GLenum mode) { state.matrixMode = mode; }
// Replaces the top matrix outright: m is 16 floats in column order, and Top marks the product
// stale.
void Gl11RunLoadMatrix(const float* m) { std::memcpy(Top(), m, sizeof kIdentity.m); }
void Gl11RunMultMatrix(const float* m) { MultTop(m); }
void Gl11RunTranslate(float x, float y, float z) { Translate(x, y, z); }
void Gl11RunRotate(float angle, float x, float y, float z) { Rotate(angle, x, y, z); }
void Gl11RunScale(float x, float y, float z) { Scale(x, y, z); }
void Gl11RunPushMatrix() { Push(); }
void Gl11RunPopMatrix() { Pop(); }
void Gl11RunSwitch(GLenum cap, int on) { Switch(cap, on); }
void Gl11RunShadeModel(GLenum mode) { state.shadeModel = mode; }
void Gl11RunLight(GLenum light, GLenum name, const float* values) { SetLight(light, name, values); }

void Gl11RunColorMaterial(GLenum mode) {
    state.colorMaterialMode = mode;
    TrackColour();
}

// The commands that never go into a list: queries, names, client state.
extern "C" {

GLboolean gl11IsEnabled(GLenum cap) {
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + kLightCount) return state.lights[cap - GL_LIGHT0].enabled;
    switch (cap) {
        case GL_LIGHTING: return state.lighting;
        case GL_TEXTURE_2D: return state.texturing;
        case GL_NORMALIZE: return state.normalize;
        case GL_COLOR_MATERIAL: return state.colorMaterial;
        // Capabilities this state doesn't hold are asked of the underlying GL.
        default: return glIsEnabled(cap);
    }
}

void gl11GetIntegerv(GLenum name, GLint* values) {
    switch (name) {
        case GL_MATRIX_MODE: values[0] = static_cast<GLint>(state.matrixMode); break;
        case GL_MODELVIEW_STACK_DEPTH: values[0] = static_cast<GLint>(state.modelview.size()); break;
        case GL_PROJECTION_STACK_DEPTH: values[0] = static_cast<GLint>(state.projection.size()); break;
        case GL_LIST_INDEX: values[0] = static_cast<GLint>(Gl11CompilingList()); break;
        case GL_SHADE_MODEL: values[0] = static_cast<GLint>(state.shadeModel); break;
        default: glGetIntegerv(name, values); break;
    }
}

GLenum gl11GetError() {
    // An error recorded here is returned first and glGetError is not called then, so an error
    // pending in GL waits for the next call.
    const GLenum error = state.error != GL_NO_ERROR ? state.error : glGetError();
    state.error = GL_NO_ERROR;
    return error;
}

// Names not handed out before and not made by a bind.
void gl11GenTextures(GLsizei count, GLuint* names) {
    // The search starts at 1 on each call, so deleted names can come back and 0 is never given
    // out. With 1 and 3 taken, a request for two names gives 2 and 4.
    GLuint next = 1;
    for (GLsizei k = 0; k < count; ++k) {
        while (state.handedOutTextures.count(next) || Gl11TextureExists(next)) ++next;
        state.handedOutTextures.insert(next);
        names[k] = next;
    }
}

void gl11DeleteTextures(GLsizei count, const GLuint* names) {
    for (GLsizei k = 0; k < count; ++k) state.handedOutTextures.erase(names[k]);
    Gl11RasterDeleteTextures(count, names);
}

void glu11Perspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    const double radians = fovy / 2 * M_PI / 180;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    // Input that would divide by zero leaves the matrix unchanged and records no error.
    if (deltaZ == 0 || sine == 0 || aspect == 0) return;
    const double cotangent = std::cos(radians) / sine;
    GLdouble m[16] = {};
    m[0] = cotangent / aspect;
    m[5] = cotangent;
    // Maps eye z = -zNear to depth -1 and z = -zFar to 1 after the divide by w, which m[11] makes
    // equal to -z. For 0.01 and 30, m[10] is about -1.00067 and m[14] about -0.02001.
    m[10] = -(zFar + zNear) / deltaZ;
    m[11] = -1;
    m[14] = -2 * zNear * zFar / deltaZ;
    gl11MultMatrixd(m);
}

}  // extern "C"
