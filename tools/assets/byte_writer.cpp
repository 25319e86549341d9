/*
 * Appends integers to a byte vector by shifting, so the result does not depend on the machine's
 * byte order, and saves finished buffers through one shared routine.
 */
#include "tools/assets/byte_writer.h"

#include <cstdio>

void PutU8(std::vector<uint8_t>& out, uint8_t value) { out.push_back(value); }

void PutU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xff));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, static_cast<uint16_t>(value & 0xffff));
    PutU16(out, static_cast<uint16_t>(value >> 16));
}

static int SaveBlock(const std::string& path, const void* data, size_t size) {
    // Binary mode for text too: the model files keep plain line feeds everywhere.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    // An empty buffer skips fwrite, as its data pointer may be null; the file is still created.
    size_t written = size ? std::fwrite(data, 1, size, file) : 0;
    // fclose flushes buffered bytes, so a full disk may show up only here.
    int closed = std::fclose(file);
    return written == size && closed == 0 ? 1 : 0;
}

int SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    return SaveBlock(path, bytes.data(), bytes.size());
}

int SaveText(const std::string& path, const std::string& text) {
    return SaveBlock(path, text.data(), text.size());
}
