#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

// Opening the files that come from outside: images, models, demos and
// scripts. One file per platform (files_posix.cpp, files_win32.cpp), picked
// by the build; each reasons the same way: a name that is there is looked at
// before it is opened, and only a regular file is opened at all (opening a
// device can do something by itself); the open never waits (a FIFO put in
// its place cannot hold it), and what was opened decides, whatever the name
// pointed at a moment before.

// Opens path for reading if it names a regular file, in text or binary mode,
// and gives its size; null for a missing file, a directory, FIFO, device or
// socket. On null errno holds the failed look or open's error, or 0 when the
// name is no regular file.
FILE* OpenRegularFile(const char* path, bool text, uint64_t* size);
// Moves a stream opened by OpenRegularFile to a byte position, 64 bits wide
// on every platform. 1 on success.
int SeekRegularFile(FILE* file, uint64_t position);

// Demos and scripts. What an open of one gave: the file, a failed open
// (errno says why), a name that is no regular file, a file a program records
// into, or a name Windows keeps for a device (CON, NUL.TXT).
enum class FileStatus { Opened, Failed, NotRegular, Busy, DeviceName };

// Why an open gave status, for a message: the system's error text for Failed.
inline const char* FileStatusText(FileStatus status) {
    switch (status) {
        case FileStatus::Opened: return "opened";
        case FileStatus::Failed: return std::strerror(errno);
        case FileStatus::NotRegular: return "not a regular file";
        case FileStatus::Busy: return "another program is recording into it";
        case FileStatus::DeviceName: return "not a regular file: a name Windows keeps for a device";
    }
    return "";
}

// Opens a demo or script for reading, in binary mode, as OpenRegularFile
// does; a file that a recorder holds is refused (Busy), as it may still grow.
FILE* OpenDemoFile(const char* path, uint64_t* size, FileStatus* status);

// The recorder's file. Opens path for reading and writing, creating it if
// missing, as it is (nothing is cut yet), and gives its size. Null for a name
// that is no regular file, for one another program records into (Busy: the
// file is locked against a second recorder while it is open, and stays so
// once PlaceRecordFile has put it in another's place), or with errno set
// (Failed). A write past the file-size limit fails with EFBIG from here on,
// instead of ending the process.
FILE* OpenRecordFile(const char* path, uint64_t* size, FileStatus* status);
// Writes out what the stream holds, cuts the file to size bytes and leaves
// the stream there. 1 on success, 0 with errno set.
int CutRecordFile(FILE* file, uint64_t size);
// The path that names the file path names now from any working directory
// (the program may change its own later); path itself when that cannot be had.
std::string FullPath(const char* path);
// Puts the open recorder's file at from in the place of to, in one step:
// whatever looks at to sees either the old file whole or the new one. 1, or
// 0 with errno set and both left as they were.
int PlaceRecordFile(const char* from, const char* to);
