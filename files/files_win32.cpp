// Outside files on Windows: a look at the name before any open, disk files
// only, and the recorder's file created new and opened without write
// sharing, which locks it against a second recorder and keeps a player off
// it; never a reparse point, and written through before it is moved.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "files/files.h"

namespace {

FileStepHook stepHook = nullptr;

void Step(const char* step, const char* path) {
    if (stepHook) stepHook(step, path);
}

int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT: return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        default: return EIO;
    }
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name a device in every folder, with
// any extension and blanks behind them: "nul.txt" is the null device.
bool IsDeviceName(const char* path) {
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    }
    size_t length = std::strcspn(name, ".");
    while (length > 0 && name[length - 1] == ' ') --length;
    char base[5] = {};
    if (length < 3 || length > 4) return false;
    for (size_t i = 0; i < length; ++i) base[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    if (length == 3) {
        return std::strcmp(base, "CON") == 0 || std::strcmp(base, "PRN") == 0 || std::strcmp(base, "AUX") == 0 ||
               std::strcmp(base, "NUL") == 0;
    }
    return (std::strncmp(base, "COM", 3) == 0 || std::strncmp(base, "LPT", 3) == 0) && base[3] >= '1' &&
           base[3] <= '9';
}

// The name is looked at first: a device is never opened. A device name
// with an extension looks like no file at all, which would be said as a
// missing one.
FileStatus LookAt(const char* path) {
    struct _stat64 named;
    if (_stat64(path, &named) != 0) {
        const int error = errno;
        if (IsDeviceName(path)) return FileStatus::DeviceName;
        errno = error;
        return FileStatus::Failed;
    }
    return (named.st_mode & _S_IFREG) ? FileStatus::Opened : FileStatus::NotRegular;
}

// A stream on a descriptor, or null with the descriptor closed and errno kept.
FILE* StreamOn(int fd, const char* mode) {
    FILE* file = _fdopen(fd, mode);
    if (!file) {
        const int error = errno;
        _close(fd);
        errno = error;
    }
    return file;
}

// A stream on a handle of a disk file, or null with the handle closed.
FILE* Stream(HANDLE handle, int flags, const char* mode, uint64_t* size) {
    LARGE_INTEGER length;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &length)) {
        CloseHandle(handle);
        errno = 0;
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    FILE* file = StreamOn(fd, mode);
    if (file) *size = static_cast<uint64_t>(length.QuadPart);
    return file;
}

// Makes errno say why the last call failed, from Windows' own error.
int Failed() {
    errno = ErrnoOf(GetLastError());
    return 0;
}

// What holds a name taken. One with no attributes to be had (under Wine a
// FIFO, or a link that points nowhere) is never opened.
FileStatus Holder(const char* path, NameHolder* holder) {
    const DWORD attributes = GetFileAttributesA(path);
    *holder = attributes == INVALID_FILE_ATTRIBUTES       ? NameHolder::Special
              : (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? NameHolder::Link
              : (attributes & FILE_ATTRIBUTE_DIRECTORY)     ? NameHolder::Folder
                                                            : NameHolder::File;
    if (*holder != NameHolder::File) return FileStatus::Taken;
    // Asked for reading only, sharing no write: a recorder's handle refuses it.
    HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_SHARING_VIOLATION ? FileStatus::Busy : FileStatus::Taken;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        *holder = NameHolder::Special;
    } else if (GetFileInformationByHandle(handle, &info) && info.nNumberOfLinks > 1) {
        *holder = NameHolder::HardLink;
    }
    CloseHandle(handle);
    return FileStatus::Taken;
}

HANDLE HandleOf(FILE* file) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
}

// 1 when the open file and the one path names now are one and the same.
int Names(HANDLE handle, const char* path) {
    HANDLE named = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (named == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION a;
    BY_HANDLE_FILE_INFORMATION b;
    const int same = GetFileInformationByHandle(handle, &a) && GetFileInformationByHandle(named, &b) &&
                     a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
                     a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(named);
    return same;
}

// The open file goes once its last handle is closed, whatever names it.
void DeleteOpen(HANDLE handle) {
    FILE_DISPOSITION_INFO disposition = {TRUE};
    SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
}

}  // namespace

void SetFileStepHook(FileStepHook hook) {
    stepHook = hook;
}

FILE* OpenRegularFile(const char* path, bool text, uint64_t* size) {
    const FileStatus named = LookAt(path);
    if (named != FileStatus::Opened) {
        if (named != FileStatus::Failed) errno = 0;
        return nullptr;
    }
    Step("look", path);
    const int fd = _open(path, _O_RDONLY | (text ? _O_TEXT : _O_BINARY));
    if (fd < 0) return nullptr;
    // What was opened decides, whatever the name pointed at a moment before.
    struct _stat64 opened;
    if (_fstat64(fd, &opened) != 0 || !(opened.st_mode & _S_IFREG)) {
        _close(fd);
        errno = 0;
        return nullptr;
    }
    FILE* file = StreamOn(fd, text ? "rt" : "rb");
    if (file) *size = static_cast<uint64_t>(opened.st_size);
    return file;
}

int SeekRegularFile(FILE* file, uint64_t position) {
    return _fseeki64(file, static_cast<__int64>(position), SEEK_SET) == 0;
}

FILE* OpenDemoFile(const char* path, uint64_t* size, FileStatus* status) {
    *status = LookAt(path);
    if (*status != FileStatus::Opened) return nullptr;
    Step("look", path);
    // Without write sharing: refused while a recorder writes it. Delete
    // sharing lets a recorder put its new file in this one's place.
    HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        *status = error == ERROR_SHARING_VIOLATION ? FileStatus::Busy : FileStatus::Failed;
        errno = ErrnoOf(error);
        return nullptr;
    }
    FILE* file = Stream(handle, _O_RDONLY | _O_BINARY, "rb", size);
    *status = file ? FileStatus::Opened : errno == 0 ? FileStatus::NotRegular : FileStatus::Failed;
    return file;
}

FILE* OpenRecordFile(const char* path, uint64_t* size, FileStatus* status) {
    *status = LookAt(path);
    if (*status == FileStatus::Failed && errno == ENOENT) *status = FileStatus::Opened;
    if (*status != FileStatus::Opened) return nullptr;
    // Others may read the file while it is recorded (to check it), never
    // write it; delete sharing lets PlaceRecordFile move it while it is open.
    HANDLE handle = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        *status = error == ERROR_SHARING_VIOLATION ? FileStatus::Busy : FileStatus::Failed;
        errno = ErrnoOf(error);
        return nullptr;
    }
    FILE* file = Stream(handle, _O_BINARY, "r+b", size);
    *status = file ? FileStatus::Opened : errno == 0 ? FileStatus::NotRegular : FileStatus::Failed;
    return file;
}

FILE* CreateRecordFile(const char* path, FileStatus* status, NameHolder* holder) {
    if (IsDeviceName(path)) {
        *status = FileStatus::DeviceName;
        return nullptr;
    }
    // Created new, whatever holds the name refuses it; others may read the
    // file while it is recorded (to check it), never write it; delete
    // sharing lets PlaceRecordFile move it while it is open, and the
    // recorder's own delete access lets it take the file away by its handle.
    HANDLE handle = CreateFileA(path, GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const bool taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                           (error == ERROR_ACCESS_DENIED && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES);
        *status = taken ? Holder(path, holder) : FileStatus::Failed;
        errno = ErrnoOf(error);
        return nullptr;
    }
    Step("create", path);
    // What was made decides: a second name given to it meanwhile would let
    // the recording be read and written under that one.
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info) || info.nNumberOfLinks != 1 ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        *status = FileStatus::Taken;
        *holder = NameHolder::HardLink;
        DeleteOpen(handle);
        CloseHandle(handle);
        return nullptr;
    }
    uint64_t size = 0;
    FILE* file = Stream(handle, _O_BINARY, "r+b", &size);
    *status = file ? FileStatus::Opened : FileStatus::Failed;
    return file;
}

const char* PlaceRefusal(const char* path, bool replacing) {
    if (IsDeviceName(path)) return nullptr;
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return nullptr;
    if (!replacing && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return "it is a link; it is left as it is";
    if (!replacing && (attributes & FILE_ATTRIBUTE_READONLY)) return "it is read-only; it is left as it is";
    // A program that has the file open without sharing its deletion would
    // refuse the move in the middle of play.
    HANDLE handle = CreateFileA(path, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
    } else if (GetLastError() == ERROR_SHARING_VIOLATION) {
        return "another program has it open; it is left as it is";
    }
    return nullptr;
}

int WriteRecordFile(FILE* file, const char* data, size_t size) {
    // Past the C runtime, whose buffered write reports a write cut short by
    // a full disk as "Invalid argument" and keeps the rest for the close.
    if (std::fflush(file) != 0) return 0;
    HANDLE handle = HandleOf(file);
    while (size > 0) {
        const DWORD part = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(handle, data, part, &written, nullptr)) return Failed();
        // Nothing written without an error: a disk file with no room left.
        if (written == 0) {
            errno = ENOSPC;
            return 0;
        }
        data += written;
        size -= written;
    }
    return 1;
}

int CutRecordFile(FILE* file, uint64_t size) {
    if (std::fflush(file) != 0) return 0;
    const __int64 end = static_cast<__int64>(size);
    return _chsize_s(_fileno(file), end) == 0 && _fseeki64(file, end, SEEK_SET) == 0;
}

int PlaceRecordFile(FILE* file, const char* from, const char* to, bool replacing) {
    if (std::fflush(file) != 0) return 0;
    HANDLE handle = HandleOf(file);
    if (!FlushFileBuffers(handle)) return Failed();
    // A name changed under the recorder is not taken along to the place.
    if (!Names(handle, from)) {
        errno = ENOENT;
        return 0;
    }
    // A read-only file is replaced only when asked, and keeps its attribute
    // if it stays.
    const DWORD attributes = GetFileAttributesA(to);
    const bool unprotect =
        replacing && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    if (unprotect && !SetFileAttributesA(to, attributes & ~FILE_ATTRIBUTE_READONLY)) return Failed();
    // Written through: the move is on the disk when it returns.
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 1;
    Failed();
    const int error = errno;
    if (unprotect) SetFileAttributesA(to, attributes);
    errno = error;
    return 0;
}

int DropRecordFile(FILE* file, const char*) {
    DeleteOpen(HandleOf(file));
    return std::fclose(file) == 0;
}

std::string FullPath(const char* path) {
    char* full = _fullpath(nullptr, path, 0);
    if (!full) return path;
    std::string kept = full;
    std::free(full);
    return kept;
}
