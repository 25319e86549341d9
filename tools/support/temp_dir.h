#pragma once

#include <string>

// A fresh empty directory under the system's temporary directory, made for
// one test, suite or process, so that no file of another run or another user
// is ever read back; removed with everything in it when the value goes.
// path is empty when none could be made, which its user checks.
struct TempDir {
    explicit TempDir(const char* prefix);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path;
};
