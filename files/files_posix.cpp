// Outside files on POSIX systems: stat before open, non-blocking opens, and
// flock against a second recorder.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "files/files.h"

namespace {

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

}  // namespace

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
    if (flock(fd, LOCK_SH | LOCK_NB) != 0) {
        *status = errno == EWOULDBLOCK ? FileStatus::Busy : FileStatus::Failed;
        Drop(fd);
        return nullptr;
    }
    flock(fd, LOCK_UN);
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

int CutRecordFile(FILE* file, uint64_t size) {
    if (std::fflush(file) != 0) return 0;
    const off_t end = static_cast<off_t>(size);
    return ftruncate(fileno(file), end) == 0 && fseeko(file, end, SEEK_SET) == 0;
}

int PlaceRecordFile(const char* from, const char* to) {
    return std::rename(from, to) == 0;
}

std::string FullPath(const char* path) {
    if (path[0] == '/') return path;
    char* here = getcwd(nullptr, 0);
    if (!here) return path;
    std::string full = std::string(here) + "/" + path;
    std::free(here);
    return full;
}
