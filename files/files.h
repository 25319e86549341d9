#pragma once

#include <cstdint>
#include <cstdio>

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

// The recorder's file.
enum class RecordFileStatus { Opened, Failed, NotRegular, Busy };

// Opens path for reading and writing, creating it if missing, as it is
// (nothing is cut yet), and gives its size. Null for a name that is no
// regular file (NotRegular), for one another program records into (Busy: the
// file is locked against a second recorder while it is open), or with errno
// set (Failed).
FILE* OpenRecordFile(const char* path, uint64_t* size, RecordFileStatus* status);
// Writes out what the stream holds, cuts the file to size bytes and leaves
// the stream there. 1 on success, 0 with errno set.
int CutRecordFile(FILE* file, uint64_t size);
