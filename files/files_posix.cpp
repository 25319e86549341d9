// Outside files on POSIX systems: stat before open, non-blocking opens, and
// flock against a second recorder.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/files.h"

namespace {

// Closes a descriptor that is not kept, errno left as it was.
void Drop(int fd) {
    const int error = errno;
    close(fd);
    errno = error;
}

}  // namespace

FILE* OpenRegularFile(const char* path, bool, uint64_t* size) {
    struct stat named;
    if (stat(path, &named) != 0) return nullptr;
    if (!S_ISREG(named.st_mode)) {
        errno = 0;
        return nullptr;
    }
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A socket or a device without its driver took the name meanwhile.
        if (errno == ENXIO) errno = 0;
        return nullptr;
    }
    struct stat opened;
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        close(fd);
        errno = 0;
        return nullptr;
    }
    FILE* file = fdopen(fd, "r");
    if (!file) {
        Drop(fd);
        return nullptr;
    }
    *size = static_cast<uint64_t>(opened.st_size);
    return file;
}

int SeekRegularFile(FILE* file, uint64_t position) {
    return fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0;
}

FILE* OpenRecordFile(const char* path, uint64_t* size, RecordFileStatus* status) {
    *status = RecordFileStatus::NotRegular;
    struct stat named;
    if (stat(path, &named) == 0 && !S_ISREG(named.st_mode)) return nullptr;
    // Read-write as well as non-blocking: neither waits on a FIFO put in its place.
    const int fd = open(path, O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        *status = errno == ENXIO ? RecordFileStatus::NotRegular : RecordFileStatus::Failed;
        return nullptr;
    }
    struct stat opened;
    FILE* file = nullptr;
    if (fstat(fd, &opened) != 0) {
        *status = RecordFileStatus::Failed;
    } else if (S_ISREG(opened.st_mode)) {
        // The lock goes with the descriptor: a second program, or a second
        // open in this one, is refused until the file is closed.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            *status = errno == EWOULDBLOCK ? RecordFileStatus::Busy : RecordFileStatus::Failed;
        } else {
            file = fdopen(fd, "r+b");
            *status = file ? RecordFileStatus::Opened : RecordFileStatus::Failed;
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
