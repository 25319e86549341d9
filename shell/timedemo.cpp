// The run of a timed demo: the frame times on the platform's clock, and the
// result line at the end, to the platform and the log.
#include "shell/timedemo.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "demo/demo.h"
#include "files/files.h"
#include "shell/frame_times.h"
#include "shell/platform.h"

namespace {

struct Timedemo {
    int on = 0;
    int started = 0;
    int finished = 0;
    std::int64_t lastNs = 0;  // the end of the frame before, or the start
    FrameTimes times;
    FILE* log = nullptr;
    std::string logPath;
    std::uint64_t logSize = 0;  // what the log held before
};

Timedemo timedemo;

void CloseLog() {
    if (timedemo.log) std::fclose(timedemo.log);
    timedemo.log = nullptr;
}

void SayLogFailure(const char* verb, const char* reason) {
    char text[2 * kDemoErrorSize];
    std::snprintf(text, sizeof text, "cannot %s the timedemo log %s: %s", verb, timedemo.logPath.c_str(), reason);
    PlatformShowError(text);
}

// The line at the log's end. A line that could only be written in part is
// cut off again: the log keeps whole lines only.
int AppendToLog(const char* line) {
    FILE* file = timedemo.log;
    timedemo.log = nullptr;
    int written = std::fseek(file, 0, SEEK_END) == 0 && std::fputs(line, file) != EOF &&
                  std::fputc('\n', file) != EOF && std::fflush(file) == 0;
    int error = errno;
    if (!written) CutRecordFile(file, timedemo.logSize);
    if (std::fclose(file) != 0 && written) {
        written = 0;
        error = errno;
    }
    if (!written) SayLogFailure("write", std::strerror(error));
    return written;
}

}  // namespace

int TimedemoRunning() {
    return timedemo.on;
}

void ResetTimedemo() {
    CloseLog();
    timedemo = Timedemo{};
}

int StartTimedemo(const char* logPath) {
    ResetTimedemo();
    timedemo.on = 1;
    if (!logPath) return 0;
    timedemo.logPath = logPath;
    // A line at the end of a demo (the one being timed, say) would spoil it.
    // Looked at for reading first: the demo that plays may not be opened for
    // writing beside it.
    std::uint64_t size = 0;
    if (FILE* existing = OpenRegularFile(logPath, false, &size)) {
        const int demo = size > 0 && LooksLikeDemo(existing);
        std::fclose(existing);
        if (demo) {
            SayLogFailure("open", "it is a demo, which the line would spoil");
            return 1;
        }
    }
    FileStatus status;
    // Opened as the recorder opens its file: a regular file only, never
    // waited on, and one program writing into it at a time.
    timedemo.log = OpenRecordFile(logPath, &timedemo.logSize, &status);
    if (timedemo.log) return 0;
    SayLogFailure("open", status == FileStatus::Busy ? "another program is writing into it" : FileStatusText(status));
    return 1;
}

void TimedemoTimerEvent() {
    if (!timedemo.on || timedemo.started) return;
    timedemo.started = 1;
    timedemo.lastNs = PlatformClockNs();
}

void TimedemoFrameShown() {
    if (!timedemo.on || timedemo.finished) return;
    const std::int64_t now = PlatformClockNs();
    AddFrameTime(&timedemo.times, now - timedemo.lastNs);
    timedemo.lastNs = now;
}

int FinishTimedemo(int exitCode, int playedToEnd) {
    if (!timedemo.on || timedemo.finished) return exitCode;
    timedemo.finished = 1;
    // A demo that failed, or was stopped before its end, has no figure.
    if (exitCode != 0 || !playedToEnd) {
        CloseLog();
        return exitCode;
    }
    char line[kTimedemoResultSize];
    FormatTimedemoResult(line, sizeof line, timedemo.times);
    // The log first: the platform's showing may wait for the player.
    const int logged = !timedemo.log || AppendToLog(line);
    const int shown = PlatformShowTimedemoResult(line);
    return logged && shown ? 0 : 1;
}
