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
// into, a name Windows keeps for a device (CON, NUL.TXT), or, for a file the
// recorder creates, a name that something holds already.
enum class FileStatus { Opened, Failed, NotRegular, Busy, DeviceName, Taken };

// Why an open gave status, for a message: the system's error text for Failed.
inline const char* FileStatusText(FileStatus status) {
    switch (status) {
        case FileStatus::Opened: return "opened";
        case FileStatus::Failed: return std::strerror(errno);
        case FileStatus::NotRegular: return "not a regular file";
        case FileStatus::Busy: return "another program is recording into it";
        case FileStatus::DeviceName: return "not a regular file: a name Windows keeps for a device";
        case FileStatus::Taken: return "the name is taken";
    }
    return "";
}

// What holds a name that the recorder finds taken, for a message.
enum class NameHolder { File, Link, HardLink, Folder, Special };

inline const char* NameHolderText(NameHolder holder) {
    switch (holder) {
        case NameHolder::File: return "a file";
        case NameHolder::Link: return "a link";
        case NameHolder::HardLink: return "a file with another name too";
        case NameHolder::Folder: return "a folder";
        case NameHolder::Special: return "not a regular file";
    }
    return "";
}

// Opens a demo or script for reading, in binary mode, as OpenRegularFile
// does; a file that a recorder holds is refused (Busy), as it may still grow.
FILE* OpenDemoFile(const char* path, uint64_t* size, FileStatus* status);

// A file the program adds to (the timed demo's log): opens path for reading
// and writing, creating it if missing, as it is (nothing is cut yet), and
// gives its size. Null for a name that is no regular file, for one another
// program writes (Busy: the file is locked while it is open), or with errno
// set (Failed). A write past the file-size limit fails with EFBIG from here
// on, instead of ending the process.
FILE* OpenRecordFile(const char* path, uint64_t* size, FileStatus* status);
// The recorder's file, created new at path for reading and writing: never
// opened through a link, never over anything that holds the name (a dangling
// link included), and refused when what was opened is no file of one name
// alone. Null with Taken and what holds the name in holder, with Busy when
// that is a file another recorder holds, or with errno set (Failed). The
// file is locked against a second recorder while it is open, and stays so
// once PlaceRecordFile has put it in another's place. A write past the
// file-size limit fails with EFBIG from here on, instead of ending the
// process.
FILE* CreateRecordFile(const char* path, FileStatus* status, NameHolder* holder);
// Why the recorder's file may not take the place of the file at path, before
// anything is recorded: a link (on Windows any reparse point) or a read-only
// file, unless the player asked for it to be replaced; a file that the
// folder lets only its owner replace (a sticky folder), or on Windows one
// that another program has open without letting it go. Null when it may, or
// when nothing is there.
const char* PlaceRefusal(const char* path, bool replacing);
// Writes size bytes at the stream's place, out to the file before it
// returns. A write cut short is gone on with, so that a failure says the
// system's own error (a full disk: ENOSPC) and the stream holds nothing
// back that a later flush or close could fail on. 1, or 0 with errno set.
int WriteRecordFile(FILE* file, const char* data, size_t size);
// Writes out what the stream holds, cuts the file to size bytes and leaves
// the stream there. 1 on success, 0 with errno set.
int CutRecordFile(FILE* file, uint64_t size);
// The path that names the file path names now from any working directory
// (the program may change its own later); path itself when that cannot be had.
std::string FullPath(const char* path);
// Puts the open recorder's file, at from, in the place of to, in one step:
// whatever looks at to sees either the old file whole or the new one. The
// file reaches the disk first, and the folder after, so that a power cut
// leaves one of the two whole. Refused when from no longer names the open
// file. replacing: a read-only file at to is replaced too. 1, or 0 with
// errno set and both left as they were.
int PlaceRecordFile(FILE* file, const char* from, const char* to, bool replacing);
// Takes the name path away if it still names the open recorder's file, which
// is then closed. 0 with errno set when the close failed.
int DropRecordFile(FILE* file, const char* path);

// Tests only: the steps of the files layer that a test may act between are
// told to this hook when one is set, with the name they are on: "look" once
// a name has been looked at and before it is opened for reading, "create"
// once the recorder's file has been made and before what was made is looked at.
using FileStepHook = void (*)(const char* step, const char* path);
void SetFileStepHook(FileStepHook hook);
