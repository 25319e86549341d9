// Outside files on Windows: a look at the name before any open, disk files
// only, and the recorder's file opened without write sharing, which locks it
// against a second recorder.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>

#include "files/files.h"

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

FILE* OpenRegularFile(const char* path, bool text, uint64_t* size) {
    // No FIFOs here, but a device name (CON, AUX) would open one to wait on.
    struct _stat64 named;
    if (_stat64(path, &named) != 0) return nullptr;
    if (!(named.st_mode & _S_IFREG)) {
        errno = 0;
        return nullptr;
    }
    const int fd = _open(path, _O_RDONLY | (text ? _O_TEXT : _O_BINARY));
    if (fd < 0) return nullptr;
    struct _stat64 opened;
    if (_fstat64(fd, &opened) != 0 || !(opened.st_mode & _S_IFREG)) {
        _close(fd);
        errno = 0;
        return nullptr;
    }
    FILE* file = _fdopen(fd, text ? "rt" : "rb");
    if (!file) {
        const int error = errno;
        _close(fd);
        errno = error;
        return nullptr;
    }
    *size = static_cast<uint64_t>(opened.st_size);
    return file;
}

int SeekRegularFile(FILE* file, uint64_t position) {
    return _fseeki64(file, static_cast<__int64>(position), SEEK_SET) == 0;
}

FILE* OpenRecordFile(const char* path, uint64_t* size, RecordFileStatus* status) {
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
    // What was opened decides: a device name (CON, NUL) opens one.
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
    *size = static_cast<uint64_t>(length.QuadPart);
    return file;
}

int CutRecordFile(FILE* file, uint64_t size) {
    if (std::fflush(file) != 0) return 0;
    const __int64 end = static_cast<__int64>(size);
    return _chsize_s(_fileno(file), end) == 0 && _fseeki64(file, end, SEEK_SET) == 0;
}
