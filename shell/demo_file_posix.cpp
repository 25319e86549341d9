// The recorder's file on POSIX systems: a regular file only, never waited
// on, locked with flock while it is recorded into.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "shell/demo.h"

FILE* OpenRecordFile(const char* path, std::uint64_t* size, RecordFileStatus* status) {
    *status = RecordFileStatus::NotRegular;
    // A name that is there already is looked at before it is opened: opening
    // a device can do something by itself.
    struct stat named;
    if (stat(path, &named) == 0 && !S_ISREG(named.st_mode)) return nullptr;
    // Non-blocking, and read-write: neither waits on a FIFO put in its place.
    const int fd = open(path, O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        *status = errno == ENXIO ? RecordFileStatus::NotRegular : RecordFileStatus::Failed;
        return nullptr;
    }
    // What was opened decides, whatever the name pointed at a moment before.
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
    if (file) {
        *size = static_cast<std::uint64_t>(opened.st_size);
        return file;
    }
    const int error = errno;
    close(fd);
    errno = error;
    return nullptr;
}

int CutRecordFile(FILE* file, std::uint64_t size) {
    if (std::fflush(file) != 0) return 0;
    const off_t end = static_cast<off_t>(size);
    return ftruncate(fileno(file), end) == 0 && fseeko(file, end, SEEK_SET) == 0;
}
