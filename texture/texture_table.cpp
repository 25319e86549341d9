/*
 * Keeps a table of RGB images by slot and uploads them as OpenGL textures. TexInit comes first,
 * with a GL context current, since it allocates the arrays that InTable tests. TexLoad and
 * TexLoadAt both go through LoadAndUpload, which uploads the image ScaleToPow2 left in the slot,
 * using the shared texWidth and texHeight. A failed load is recorded in texFailures, not reported
 * through a return value.
 */
#include "texture/texture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>


TextureTable texTable;
TexFailures texFailures;

namespace {

const int kLastSlot = 99;
const GLint kSizeCap = 256;

bool InTable(int slot) { return slot >= 0 && slot < texTable.texCount && texTable.texImages; }

void NoteFailure(const char* path, int slot, const char* reason) {
    if (texFailures.count < kTexFailuresKept) {
        TexFailure& failure = texFailures.kept[texFailures.count];
        failure.slot = slot;
        std::snprintf(failure.path, sizeof failure.path, "%s", path);
        std::snprintf(failure.reason, sizeof failure.reason, "%s", reason);
    }
    // Counts on past kTexFailuresKept, so the total stays right while only the first failures keep
    // their details.
    ++texFailures.count;
}

// Only an image scaled by this very load is uploaded, so the upload always
// reads an image of texWidth x texHeight. A failed load leaves the slot as it
// was: its earlier image (already on the GL side) or none.
void LoadAndUpload(const char* path, int slot) {
    unsigned char* previous = nullptr;
    if (InTable(slot)) {
        // ScaleToPow2 frees whatever the slot holds, so the earlier image is taken out first. A
        // non-null slot after the load then means a new image.
        previous = texTable.texImages[slot];
        texTable.texImages[slot] = nullptr;
    }
    const int read = LoadBMP(path, slot);
    unsigned char* image = InTable(slot) ? texTable.texImages[slot] : nullptr;
    if (!image) NoteFailure(path, slot, read ? "cannot scale it to a texture" : bmpFailure);
    if (image) {
        std::free(previous);
    } else if (InTable(slot)) {
        texTable.texImages[slot] = previous;
    }
    // Rows are packed: a 2 pixel wide image has 6 bytes a row, which an alignment of 4 would read
    // as 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, GLuint(slot));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(texTable.texFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(texTable.texFilter));
    if (image) {
        glTexImage2D(GL_TEXTURE_2D, 0, 3, texTable.texWidth, texTable.texHeight, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, image);
    }
}

}  // namespace

void TexInit(int n) {
    texFailures.count = 0;
    texTable.texCount = n;
    const size_t count = n > 0 ? size_t(n) : 0;
    // Every slot starts without an image.
    texTable.texImages = static_cast<unsigned char**>(std::calloc(count, sizeof(unsigned char*)));
    texTable.texNames = static_cast<GLuint*>(std::calloc(count, sizeof(GLuint)));
    if (texTable.texNames) glGenTextures(GLsizei(count), texTable.texNames);
}

void TexFree() {
    if (texTable.texNames && texTable.texCount > 0) glDeleteTextures(texTable.texCount, texTable.texNames);
    if (texTable.texImages) {
        for (int slot = 0; slot < texTable.texCount; ++slot) std::free(texTable.texImages[slot]);
    }
    std::free(texTable.texImages);
    std::free(texTable.texNames);
    texTable.texImages = nullptr;
    texTable.texNames = nullptr;
}

// Returns the exponent of the smallest power of two not below d, after capping d at limit. With
// limit 256, 100 gives 6.64 and so 7 (128), while 300 is capped to 256 and gives 8. Zero returns
// early because it has no logarithm.
int TexPow2Exponent(uint32_t d, uint32_t limit) {
    const uint32_t size = d < limit ? d : limit;
    if (size == 0) return 0;
    const double q = std::log(double(size)) / std::log(2.0);
    int e = int(q);
    if (e != q) e += 1;
    return e;
}

int ScaleToPow2(const unsigned char* pixels, int slot) {
    if (!InTable(slot)) return 0;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const GLint limit = maxSize > kSizeCap ? kSizeCap : maxSize;
    const GLint width = GLint(1) << TexPow2Exponent(bmpWidth, uint32_t(limit));
    const GLint height = GLint(1) << TexPow2Exponent(bmpHeight, uint32_t(limit));
    std::free(texTable.texImages[slot]);
    auto* image = static_cast<unsigned char*>(std::malloc(size_t(width) * size_t(height) * 3));
    texTable.texImages[slot] = image;
    if (!image) return 0;
    // Both arrays are packed rows of width x 3 bytes, whatever the width.
    GLint packAlignment = 4;
    GLint unpackAlignment = 4;
    // The scaling reads with the unpack alignment and writes with the pack alignment; both are
    // global GL state, so the caller's values are saved and put back.
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint result = gluScaleImage(GL_RGB, GLint(bmpWidth), GLint(bmpHeight), GL_UNSIGNED_BYTE, pixels,
                                       width, height, GL_UNSIGNED_BYTE, image);
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    if (result != 0) {
        // Its content is undefined: the slot is left without an image.
        std::free(image);
        texTable.texImages[slot] = nullptr;
        return 0;
    }
    // Set only on success; the upload takes its dimensions from here.
    texTable.texWidth = width;
    texTable.texHeight = height;
    return 1;
}

// Returns the next slot to fill, not the one just loaded. A failed load still uses up its slot;
// once slot 99 is used, calls load nothing and return 100.
int TexLoad(const char* path) {
    const int slot = texTable.nextTexSlot;
    if (slot > kLastSlot) return slot;
    LoadAndUpload(path, slot);
    return ++texTable.nextTexSlot;
}

void TexLoadAt(const char* path, int slot) {
    if (slot > kLastSlot) return;
    LoadAndUpload(path, slot);
}
