/*
 * Ties a uniquely named temporary directory to an object's lifetime, ignoring errors during
 * removal.
 */
#include "tools/support/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

TempDir::TempDir(const char* prefix) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return;
    std::string pattern = (base / prefix).string() + "XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    if (mkdtemp(pattern.data())) path = pattern;
}

TempDir::~TempDir() {
    if (path.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}
