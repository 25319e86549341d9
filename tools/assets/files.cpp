// The file formats the generator writes: BMP, ICO, palette PNG and model text.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "tools/assets/assets.h"

void PutU8(std::vector<uint8_t>& out, uint8_t value) { out.push_back(value); }

// Low byte first: 0x0102 is stored as 02 01.
void PutU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xff));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Low half first, so 54 goes out as 36 00 00 00 in hex whatever the machine's byte order.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, static_cast<uint16_t>(value & 0xffff));
    PutU16(out, static_cast<uint16_t>(value >> 16));
}

// Returns 1 when the open, the full write and the close all succeed. Opening with "wb" empties an
// existing file, so after a failed write the old content is gone.
static int SaveBlock(const std::string& path, const void* data, size_t size) {
    // Binary mode for text too: the model files keep plain line feeds everywhere.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    // An empty vector may have a null data pointer, so fwrite is skipped; the result is an empty
    // file and still a success.
    size_t written = size ? std::fwrite(data, 1, size, file) : 0;
    // The close comes before the verdict because it flushes buffered bytes and can fail even when
    // fwrite reported them all.
    int closed = std::fclose(file);
    return written == size && closed == 0 ? 1 : 0;
}

int SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    return SaveBlock(path, bytes.data(), bytes.size());
}

int SaveText(const std::string& path, const std::string& text) {
    return SaveBlock(path, text.data(), text.size());
}

int SaveBmp24(const std::string& path, const Image& image) {
    // Rows are width * 3 bytes and must end on a 4-byte boundary. No padding is written, so a
    // width of 6 (18 bytes) is refused.
    if (image.width <= 0 || image.height <= 0 || image.width % 4 != 0) return 0;
    uint32_t pixelBytes = static_cast<uint32_t>(image.width) * image.height * 3;
    std::vector<uint8_t> out;
    out.reserve(54 + pixelBytes);
    PutU8(out, 'B');
    PutU8(out, 'M');
    PutU32(out, 54 + pixelBytes);
    PutU16(out, 0);
    PutU16(out, 0);
    // Where the pixels begin: 14 bytes of file header plus the 40-byte info header that starts
    // with the next field.
    PutU32(out, 54);
    PutU32(out, 40);
    PutU32(out, static_cast<uint32_t>(image.width));
    PutU32(out, static_cast<uint32_t>(image.height));
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, 0);
    PutU32(out, pixelBytes);
    PutU32(out, 2835);  // 72 dots per inch
    PutU32(out, 2835);
    PutU32(out, 0);
    PutU32(out, 0);
    // Swaps red and blue for BMP's blue-first order. The rows need no flipping, since Image has
    // the bottom row first and a positive height means just that.
    for (size_t i = 0; i < image.rgb.size(); i += 3) {
        PutU8(out, image.rgb[i + 2]);
        PutU8(out, image.rgb[i + 1]);
        PutU8(out, image.rgb[i]);
    }
    return SaveBytes(path, out);
}

// One image of the icon file as it is stored: a PNG at 256 pixels, below
// that the BMP form without its file header.
static int IcoImage(const IndexedImage& image, std::vector<uint8_t>* out) {
    if (image.width == 256 && image.height == 256) return PalettePng(image, out);
    // Rows of the XOR bitmap are a multiple of 4 bytes only when the width is.
    if (image.width <= 0 || image.width > 255 || image.height <= 0 || image.height > 255 || image.width % 4 != 0) {
        return 0;
    }
    const uint32_t width = image.width, height = image.height;
    // One bit per pixel, rounded up to whole 32-bit words: a width of 48 gives 79 / 32 * 4 = 8
    // bytes a row.
    const uint32_t maskRow = (width + 31) / 32 * 4;
    PutU32(*out, 40);
    PutU32(*out, width);
    PutU32(*out, height * 2);  // the XOR bitmap and the AND mask together
    PutU16(*out, 1);
    PutU16(*out, 8);
    PutU32(*out, 0);
    PutU32(*out, width * height + maskRow * height);
    PutU32(*out, 0);
    PutU32(*out, 0);
    PutU32(*out, 256);
    PutU32(*out, 0);
    // Palette entries are four bytes, blue first with a zero at the end, unlike the three-byte
    // red-first entries of IndexedImage.
    for (const auto& colour : image.palette) {
        PutU8(*out, colour[2]);
        PutU8(*out, colour[1]);
        PutU8(*out, colour[0]);
        PutU8(*out, 0);
    }
    // IndexedImage starts with the top row and the bitmap with the bottom one. The test compares
    // before it decrements, so the unsigned row ends the loop after 0 instead of wrapping into it.
    for (uint32_t row = height; row-- > 0;) {
        for (uint32_t x = 0; x < width; ++x) PutU8(*out, image.indices[row * width + x]);
    }
    // Zero bits in the AND mask mean opaque, so the mask can be appended as plain zeros.
    out->resize(out->size() + maskRow * height, 0);
    return 1;
}

// All images are encoded first because the directory, which precedes them in the file, needs their
// stored sizes. One unusable image makes the whole call return 0 before the path is opened.
int SaveIco(const std::string& path, const std::vector<IndexedImage>& images) {
    std::vector<std::vector<uint8_t>> stored(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        if (!IcoImage(images[i], &stored[i])) return 0;
    }
    std::vector<uint8_t> out;
    PutU16(out, 0);
    PutU16(out, 1);  // an icon, not a cursor
    PutU16(out, static_cast<uint16_t>(images.size()));
    // The first image follows the 6-byte header and 16 bytes per directory entry: with four images
    // it lies at 6 + 64 = 70.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        // 0 stands for 256, in the sizes as in the colour count.
        PutU8(out, static_cast<uint8_t>(images[i].width));
        PutU8(out, static_cast<uint8_t>(images[i].height));
        PutU8(out, 0);
        PutU8(out, 0);
        PutU16(out, 1);
        PutU16(out, 8);
        PutU32(out, static_cast<uint32_t>(stored[i].size()));
        PutU32(out, offset);
        offset += static_cast<uint32_t>(stored[i].size());
    }
    // Same order as the directory entries, or the offsets computed above would point at the wrong
    // images.
    for (const std::vector<uint8_t>& image : stored) out.insert(out.end(), image.begin(), image.end());
    return SaveBytes(path, out);
}

// Called by libpng with successive pieces of the file. The I/O pointer is the vector PalettePng
// registered, and the bytes go behind whatever it already holds.
static void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A vector needs no flushing, but passing null instead would make libpng install its default
// flush, which treats the I/O pointer as a FILE.
static void FlushNothing(png_structp) {}

// Appends the image to out as an 8-bit palette PNG. After a failure out may hold part of a stream,
// so callers must check the result before using it.
int PalettePng(const IndexedImage& image, std::vector<uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // info stays null when png is null, so the one test below covers both allocations.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return 0;
    }
    // libpng reports a failure by jumping back here.
    if (setjmp(png_jmpbuf(png))) {
        // png and info were set before setjmp and not changed since, so they are still valid after
        // the jump.
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    png_set_write_fn(png, out, AppendPngBytes, FlushNothing);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    for (int i = 0; i < 256; ++i) {
        palette[i].red = image.palette[i][0];
        palette[i].green = image.palette[i][1];
        palette[i].blue = image.palette[i][2];
    }
    // The palette has to be set before png_write_info, which writes the chunks that precede the
    // pixel data.
    png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    // Both IndexedImage and PNG start with the top row, so the rows go out as they are stored.
    for (int row = 0; row < image.height; ++row) {
        png_write_row(png, image.indices.data() + static_cast<size_t>(row) * image.width);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return 1;
}

// A failed encoding short-circuits the save and leaves the path untouched.
int SavePalettePng(const std::string& path, const IndexedImage& image) {
    std::vector<uint8_t> png;
    return PalettePng(image, &png) && SaveBytes(path, png);
}

// Four decimals, trailing zeros dropped, and never "-0".
static std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    // The fixed four decimals guarantee a point that stops the trimming, so "100.0000" becomes
    // "100." and then "100", not "1". A value of -0.00001 prints as "-0.0000", shrinks to "-0" and
    // is returned as "0".
    size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == '0') --length;
    if (length > 0 && text[length - 1] == '.') --length;
    std::string result(text, length);
    return result == "-0" ? "0" : result;
}

static void Tuple(std::string& out, const std::string& indent, const std::string& values, bool last) {
    out += indent + values + (last ? "\n" : ",\n");
}

static void Pool3(std::string& out, const char* node, const char* field, const std::vector<Vec3>& pool) {
    out += std::string("  ") + node + " {\n    " + field + " [\n";
    for (size_t i = 0; i < pool.size(); ++i) {
        const Vec3& v = pool[i];
        Tuple(out, "      ", Number(v.x) + " " + Number(v.y) + " " + Number(v.z), i + 1 == pool.size());
    }
    out += "    ]\n  }\n";
}

// The member pointer picks which index of a corner to print. One loop thus serves the three lists,
// which keeps them the same length and in the same corner order; -1 closes a triangle.
static void IndexBlock(std::string& out, const char* field, const FaceSet& set, int Corner::*member) {
    out += std::string("      ") + field + " [\n";
    // Adding 2 to i, rather than subtracting from the unsigned size, keeps the test right for an
    // empty set.
    for (size_t i = 0; i + 2 < set.corners.size(); i += 3) {
        out += "        " + std::to_string(set.corners[i].*member) + ", " + std::to_string(set.corners[i + 1].*member) +
               ", " + std::to_string(set.corners[i + 2].*member) + ", -1,\n";
    }
    out += "      ]\n";
}

// The three pools are written once, ahead of the face sets, whose indices all refer to them. The
// inner Separator of a set keeps its texture and material from carrying over to the next one.
std::string WrlText(const Mesh& mesh) {
    std::string out = "#VRML V1.0 ascii\n\nSeparator {\n";
    out += "  ShapeHints {\n    vertexOrdering COUNTERCLOCKWISE\n  }\n";
    Pool3(out, "Coordinate3", "point", mesh.vertices);
    Pool3(out, "Normal", "vector", mesh.normals);
    out += "  TextureCoordinate2 {\n    point [\n";
    for (size_t i = 0; i < mesh.texCoords.size(); ++i) {
        const Vec2& st = mesh.texCoords[i];
        Tuple(out, "      ", Number(st.s) + " " + Number(st.t), i + 1 == mesh.texCoords.size());
    }
    out += "    ]\n  }\n";
    for (const FaceSet& set : mesh.faceSets) {
        out += "  Separator {\n";
        out += "    Texture2 {\n      filename \"" + set.textureName + "\"\n    }\n";
        out += "    Material {\n      diffuseColor " + Number(set.diffuse.x) + " " + Number(set.diffuse.y) + " " +
               Number(set.diffuse.z) + "\n";
        // A negative value leaves the line out, while 0 is written explicitly.
        if (set.transparency >= 0.0) out += "      transparency " + Number(set.transparency) + "\n";
        out += "    }\n    IndexedFaceSet {\n";
        IndexBlock(out, "coordIndex", set, &Corner::vertex);
        IndexBlock(out, "normalIndex", set, &Corner::normal);
        IndexBlock(out, "textureCoordIndex", set, &Corner::texCoord);
        out += "    }\n  }\n";
    }
    out += "}\n";
    return out;
}
