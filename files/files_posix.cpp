// Outside files on POSIX systems: stat before open, non-blocking opens, and
// flock against a second recorder; the recorder's file created new, never
// through a link, and synced before and after it takes another's place.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/files.h"

namespace {

FileStepHook stepHook = nullptr;

void Step(const char* step, const char* path) {
    if (stepHook) stepHook(step, path);
}

// Closes a descriptor that is not kept, errno left as it was.
void Drop(int fd) {
    const int error = errno;
    close(fd);
    errno = error;
}

// A regular file at path opened for reading, its descriptor (or -1 with
// errno set, 0 when the name is no regular file) and its state.
int OpenForReading(const char* path, struct stat* opened) {
    struct stat named;
    if (stat(path, &named) != 0) return -1;
    if (!S_ISREG(named.st_mode)) {
        errno = 0;
        return -1;
    }
    Step("look", path);
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A socket or a device without its driver took the name meanwhile.
        if (errno == ENXIO) errno = 0;
        return -1;
    }
    if (fstat(fd, opened) != 0 || !S_ISREG(opened->st_mode)) {
        close(fd);
        errno = 0;
        return -1;
    }
    return fd;
}

FILE* Stream(int fd, const struct stat& opened, uint64_t* size) {
    FILE* file = fdopen(fd, "r");
    if (!file) {
        Drop(fd);
        return nullptr;
    }
    *size = static_cast<uint64_t>(opened.st_size);
    return file;
}

// 1 when a shared lock cannot be had now because a recorder holds the file.
int HeldByRecorder(int fd) {
    if (flock(fd, LOCK_SH | LOCK_NB) != 0) return errno == EWOULDBLOCK;
    flock(fd, LOCK_UN);
    return 0;
}

// What holds a name taken, looked at without following a link; a regular
// file is looked into (never waited on) for a recorder's lock.
FileStatus Holder(const char* path, NameHolder* holder) {
    struct stat named;
    if (lstat(path, &named) != 0) return FileStatus::Failed;
    *holder = S_ISLNK(named.st_mode)   ? NameHolder::Link
              : S_ISDIR(named.st_mode) ? NameHolder::Folder
              : !S_ISREG(named.st_mode) ? NameHolder::Special
              : named.st_nlink > 1      ? NameHolder::HardLink
                                        : NameHolder::File;
    if (!S_ISREG(named.st_mode)) return FileStatus::Taken;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return FileStatus::Taken;
    const int busy = HeldByRecorder(fd);
    close(fd);
    return busy ? FileStatus::Busy : FileStatus::Taken;
}

// The folder that holds path, for its sync and its rules.
std::string FolderOf(const char* path) {
    const std::string name = path;
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// 1 when the file at fd and the one path names now are one and the same.
int Names(int fd, const char* path) {
    struct stat opened;
    struct stat named;
    if (fstat(fd, &opened) != 0 || lstat(path, &named) != 0) return 0;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Some file systems cannot sync a folder; the rename stands all the same.
void SyncFolder(const char* path) {
    const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    Drop(fd);
}

// A new file at path, locked against a second recorder, or -1 with errno
// set (EEXIST: something holds the name, a link pointing nowhere included;
// nothing is ever opened through a link). Where the system lets it, the file
// is made without a name, locked and then given path, so that no other
// program ever sees it there unlocked; else it is made by its name and
// locked at once.
int CreateLocked(const char* path) {
    int fd = -1;
#ifdef O_TMPFILE
    fd = open(FolderOf(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd >= 0) {
        char self[64];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && linkat(AT_FDCWD, self, AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0) {
            return fd;
        }
        Drop(fd);
        if (errno == EEXIST) return -1;
    }
#endif
    fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (Names(fd, path)) unlink(path);
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

void SetFileStepHook(FileStepHook hook) {
    stepHook = hook;
}

FILE* OpenRegularFile(const char* path, bool, uint64_t* size) {
    struct stat opened;
    const int fd = OpenForReading(path, &opened);
    return fd < 0 ? nullptr : Stream(fd, opened, size);
}

FILE* OpenDemoFile(const char* path, uint64_t* size, FileStatus* status) {
    struct stat opened;
    const int fd = OpenForReading(path, &opened);
    if (fd < 0) {
        *status = errno == 0 ? FileStatus::NotRegular : FileStatus::Failed;
        return nullptr;
    }
    // A recorder holds its file with an exclusive lock: a shared one is
    // refused while it does, and given back at once.
    if (HeldByRecorder(fd)) {
        *status = FileStatus::Busy;
        Drop(fd);
        return nullptr;
    }
    FILE* file = Stream(fd, opened, size);
    *status = file ? FileStatus::Opened : FileStatus::Failed;
    return file;
}

int SeekRegularFile(FILE* file, uint64_t position) {
    return fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0;
}

FILE* OpenRecordFile(const char* path, uint64_t* size, FileStatus* status) {
    // The file-size limit's signal would end the process in the middle of a
    // write; ignored, the write fails and the recorder cuts back.
    std::signal(SIGXFSZ, SIG_IGN);
    *status = FileStatus::NotRegular;
    struct stat named;
    if (stat(path, &named) == 0 && !S_ISREG(named.st_mode)) return nullptr;
    // Read-write as well as non-blocking: neither waits on a FIFO put in its place.
    const int fd = open(path, O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        *status = errno == ENXIO ? FileStatus::NotRegular : FileStatus::Failed;
        return nullptr;
    }
    struct stat opened;
    FILE* file = nullptr;
    if (fstat(fd, &opened) != 0) {
        *status = FileStatus::Failed;
    } else if (S_ISREG(opened.st_mode)) {
        // The lock goes with the descriptor: a second program, or a second
        // open in this one, is refused until the file is closed.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            *status = errno == EWOULDBLOCK ? FileStatus::Busy : FileStatus::Failed;
        } else {
            file = fdopen(fd, "r+b");
            *status = file ? FileStatus::Opened : FileStatus::Failed;
        }
    }
    if (!file) {
        Drop(fd);
        return nullptr;
    }
    *size = static_cast<uint64_t>(opened.st_size);
    return file;
}

FILE* CreateRecordFile(const char* path, FileStatus* status, NameHolder* holder) {
    std::signal(SIGXFSZ, SIG_IGN);
    const int fd = CreateLocked(path);
    if (fd < 0) {
        const int error = errno;
        *status = error == EEXIST ? Holder(path, holder) : error == EWOULDBLOCK ? FileStatus::Busy : FileStatus::Failed;
        errno = error;
        return nullptr;
    }
    Step("create", path);
    // What was made decides: a second name given to it meanwhile would let
    // the recording be read and written under that one.
    struct stat opened;
    FILE* file = nullptr;
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink != 1) {
        *status = FileStatus::Taken;
        *holder = NameHolder::HardLink;
    } else {
        file = fdopen(fd, "r+b");
        *status = file ? FileStatus::Opened : FileStatus::Failed;
    }
    if (!file) {
        // The name is ours, made a moment ago: it goes again, any other stays.
        const int error = errno;
        if (Names(fd, path)) unlink(path);
        close(fd);
        errno = error;
    }
    return file;
}

const char* PlaceRefusal(const char* path, bool replacing) {
    struct stat named;
    if (lstat(path, &named) != 0) return nullptr;
    if (!replacing && S_ISLNK(named.st_mode)) return "it is a link; it is left as it is";
    if (!replacing && S_ISREG(named.st_mode) && (named.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return "it is read-only; it is left as it is";
    }
    // In a sticky folder (as /tmp) only the file's or the folder's owner may
    // replace it, or a user with the power to (root).
    struct stat folder;
    const uid_t user = geteuid();
    if (stat(FolderOf(path).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) && user != 0 &&
        named.st_uid != user && folder.st_uid != user) {
        return "it belongs to another user in a folder where only its owner may replace it; it is left as it is";
    }
    return nullptr;
}

int WriteRecordFile(FILE* file, const char* data, size_t size) {
    return std::fwrite(data, 1, size, file) == size && std::fflush(file) == 0;
}

int CutRecordFile(FILE* file, uint64_t size) {
    if (std::fflush(file) != 0) return 0;
    const off_t end = static_cast<off_t>(size);
    return ftruncate(fileno(file), end) == 0 && fseeko(file, end, SEEK_SET) == 0;
}

int PlaceRecordFile(FILE* file, const char* from, const char* to, bool) {
    if (std::fflush(file) != 0) return 0;
    if (fsync(fileno(file)) != 0) return 0;
    // A name changed under the recorder is not taken along to the place.
    if (!Names(fileno(file), from)) {
        errno = ENOENT;
        return 0;
    }
    if (std::rename(from, to) != 0) return 0;
    SyncFolder(to);
    return 1;
}

int DropRecordFile(FILE* file, const char* path) {
    if (Names(fileno(file), path)) unlink(path);
    return std::fclose(file) == 0;
}

std::string FullPath(const char* path) {
    if (path[0] == '/') return path;
    char* here = getcwd(nullptr, 0);
    if (!here) return path;
    std::string full = std::string(here) + "/" + path;
    std::free(here);
    return full;
}
