#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Little-endian fields for the binary headers of BMP and ICO files.
void PutU8(std::vector<uint8_t>& out, uint8_t value);
void PutU16(std::vector<uint8_t>& out, uint16_t value);
void PutU32(std::vector<uint8_t>& out, uint32_t value);

// Writes bytes to path, replacing the file; 1 on success, 0 on failure.
int SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes);
int SaveText(const std::string& path, const std::string& text);
