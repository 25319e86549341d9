// The recorder's file on Windows: a disk file only, never a device or pipe,
// opened without write sharing, which locks it against a second recorder.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>

#include "shell/demo.h"

namespace {

int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT: return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        default: return EIO;
    }
}

}  // namespace

FILE* OpenRecordFile(const char* path, std::uint64_t* size, RecordFileStatus* status) {
    *status = RecordFileStatus::NotRegular;
    struct _stat64 named;
    if (_stat64(path, &named) == 0 && !(named.st_mode & _S_IFREG)) return nullptr;
    // Others may read the file while it is recorded (to check it), never write it.
    HANDLE handle = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        *status = error == ERROR_SHARING_VIOLATION ? RecordFileStatus::Busy : RecordFileStatus::Failed;
        errno = ErrnoOf(error);
        return nullptr;
    }
    // A device name (CON, NUL) opens one: only a disk file will do.
    LARGE_INTEGER length;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &length)) {
        CloseHandle(handle);
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        *status = RecordFileStatus::Failed;
        return nullptr;
    }
    FILE* file = _fdopen(fd, "r+b");
    if (!file) {
        _close(fd);
        *status = RecordFileStatus::Failed;
        return nullptr;
    }
    *status = RecordFileStatus::Opened;
    *size = static_cast<std::uint64_t>(length.QuadPart);
    return file;
}

int CutRecordFile(FILE* file, std::uint64_t size) {
    if (std::fflush(file) != 0) return 0;
    const __int64 end = static_cast<__int64>(size);
    return _chsize_s(_fileno(file), end) == 0 && _fseeki64(file, end, SEEK_SET) == 0;
}
