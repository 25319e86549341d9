// The recorder: the events layer hands it every event the game receives,
// and it writes them into the demo file, with checkpoints, as play goes.
#include "shell/recorder.h"

#include <cerrno>
#include <cstdarg>
#include <chrono>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/game.h"
#include "files/files.h"
#include "shell/keys.h"
#include "shell/platform.h"

namespace {

// Written at least this often, so a crash or a kill loses no more than a second.
constexpr std::int64_t kFlushPeriodMs = 500;
// A recording is made in a file beside the one named, which it replaces once
// it holds a checkpoint: until then the file named stays as it was. The file
// beside is made new; where its name is taken (a recording killed before,
// a file of the player's) another is tried, up to the last.
constexpr char kRecordingSuffix[] = ".recording";
constexpr int kBesideNames = 9;

std::int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

DemoClock demoClock = SteadyMs;

struct Recorder {
    FILE* file = nullptr;
    std::string path;
    // The same two as full paths, which the program's later change of its
    // working directory leaves naming the same files.
    std::string fullPath;
    std::string beside;  // the file recorded into until it is placed at fullPath
    std::string besideName;  // the same as the player would name it
    int placed = 0;
    bool replacing = false;  // a read-only file or a link at fullPath may be replaced
    std::string program;
    std::string text;   // lines not yet written
    int runTicks = 0;   // timer events since the last line
    DemoTrace trace;
    // What a failed write cuts the file back to: the end of the last whole
    // checkpoint written (or of the header), and the tick it holds the game to.
    std::uint64_t written = 0;
    std::uint64_t whole = 0;
    std::int64_t wholeTick = 0;
    size_t textWhole = 0;  // the same in text, 0 while it holds none
    std::int64_t textWholeTick = 0;
    int textHasCheckpoint = 0;
    int failed = 0;
    std::int64_t lastFlushMs = 0;
};

Recorder recorder;

void Say(const char* format, ...) {
    char text[2 * kDemoErrorSize];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    PlatformShowError(text);
}

// Recording.

void StopRecording() {
    FILE* file = recorder.file;
    recorder.file = nullptr;
    if (file && std::fclose(file) != 0) {
        recorder.failed = 1;
        Say("cannot close demo file %s: %s", recorder.path.c_str(), std::strerror(errno));
    }
}

// A recording that never took the named file's place is given up: the file
// beside goes (if its name is still its own), and the one named is left as it was.
void DropRecording() {
    FILE* file = recorder.file;
    recorder.file = nullptr;
    if (file && !DropRecordFile(file, recorder.beside.c_str())) {
        recorder.failed = 1;
        Say("cannot close demo file %s: %s", recorder.path.c_str(), std::strerror(errno));
    }
}

// A line cut off by the failed write would fail the whole demo's check, so
// the file goes back to its last whole checkpoint and keeps all before it.
void StopAfterFailedWrite(int error) {
    recorder.failed = 1;
    const char* path = recorder.path.c_str();
    if (!recorder.placed) {
        DropRecording();
        Say("cannot write demo file %s: %s; recording stopped; the file is left as it was", path,
            std::strerror(error));
        return;
    }
    const int cut = CutRecordFile(recorder.file, recorder.whole);
    StopRecording();
    if (cut && recorder.whole == 0) {
        Say("cannot write demo file %s: %s; recording stopped; the file is left empty", path, std::strerror(error));
    } else if (cut) {
        Say("cannot write demo file %s: %s; recording stopped; the file holds the game up to tick %" PRId64, path,
            std::strerror(error), recorder.wholeTick);
    } else {
        Say("cannot write demo file %s: %s; recording stopped, and the file cannot be cut back to tick %" PRId64,
            path, std::strerror(error), recorder.wholeTick);
    }
}

// The recording, with its first checkpoint written, takes the named file's place.
void Place() {
    if (PlaceRecordFile(recorder.file, recorder.beside.c_str(), recorder.fullPath.c_str(), recorder.replacing)) {
        recorder.placed = 1;
        return;
    }
    // The game so far is the player's: it stays beside, up to its checkpoint.
    const int error = errno;
    recorder.failed = 1;
    CutRecordFile(recorder.file, recorder.whole);
    StopRecording();
    Say("cannot put demo file %s in place: %s; recording stopped; the game up to tick %" PRId64
        " is kept in %s, and the file is left as it was",
        recorder.path.c_str(), std::strerror(error), recorder.wholeTick, recorder.besideName.c_str());
}

// Writes out what is waiting; a failed write stops the recording, with a word why.
void Flush() {
    if (!recorder.file) return;
    const size_t size = recorder.text.size();
    if (!WriteRecordFile(recorder.file, recorder.text.data(), size)) {
        StopAfterFailedWrite(errno);
    } else {
        if (recorder.textWhole > 0) {
            recorder.whole = recorder.written + recorder.textWhole;
            recorder.wholeTick = recorder.textWholeTick;
        }
        recorder.written += size;
        if (!recorder.placed && recorder.textHasCheckpoint) Place();
    }
    recorder.text.clear();
    recorder.textWhole = 0;
    recorder.textHasCheckpoint = 0;
    recorder.lastFlushMs = demoClock();
}

void Line(const char* format, ...) {
    char text[kTraceLineSize];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    recorder.text += text;
    recorder.text += '\n';
}

void WriteTicks() {
    if (recorder.runTicks == 1) Line("tick");
    if (recorder.runTicks > 1) Line("tick %d", recorder.runTicks);
    recorder.runTicks = 0;
}

void WriteCheckpoint() {
    WriteTicks();
    Line("# checkpoint %" PRId64 " %d %d %016" PRIx64, recorder.trace.tick, game.scorePlayer, game.scoreRobots,
         recorder.trace.hash);
    recorder.textWhole = recorder.text.size();
    recorder.textWholeTick = recorder.trace.tick;
    recorder.textHasCheckpoint = 1;
}

void FlushWhenDue() {
    if (demoClock() - recorder.lastFlushMs < kFlushPeriodMs) return;
    WriteTicks();
    Flush();
}

// A process that ends without closing the game keeps what it played, with
// a checkpoint of where it ended; one that played no tick (quit in the
// dialog, a failed start) leaves the named file as it was.
void FlushAtExit() {
    if (!recorder.file) return;
    if (!recorder.placed && recorder.trace.tick == 0) {
        DropRecording();
        return;
    }
    if (recorder.placed) {
        WriteTicks();
    } else {
        WriteCheckpoint();
    }
    Flush();
    StopRecording();
}

}  // namespace

void SetDemoClock(DemoClock clock) {
    demoClock = clock ? clock : SteadyMs;
}

namespace {

// Why the file at path may not be recorded over, or null when it may: a
// missing or empty file, or a demo, its whole header read as the player
// reads it, that no program records into, and which the recording may take
// the place of. Any other file is the player's.
const char* TargetRefusal(const char* path, bool replacing) {
    if (const char* why = PlaceRefusal(path, replacing)) return why;
    std::uint64_t size = 0;
    FileStatus status;
    FILE* file = OpenDemoFile(path, &size, &status);
    if (!file) return status == FileStatus::Failed && errno == ENOENT ? nullptr : FileStatusText(status);
    const int demo = size == 0 || HasDemoHeader(file);
    std::fclose(file);
    return demo ? nullptr : "the file is there and is not a demo; it is left as it is";
}

// The n-th name beside base: base.recording, then base.2.recording and on.
std::string BesideName(const std::string& base, int n) {
    return n == 1 ? base + kRecordingSuffix : base + "." + std::to_string(n) + kRecordingSuffix;
}

// Makes the file beside: the first of the names that is free. A name held
// by another recorder refuses the recording, as the file named then is
// that recorder's too; else what held the names is told in refusal or in
// note. The file, or null with the refusal.
FILE* CreateBeside(const char* path, char refusal[], size_t size, std::string* note) {
    std::string taken;
    NameHolder holder = NameHolder::File;
    for (int n = 1; n <= kBesideNames; ++n) {
        const std::string beside = BesideName(recorder.fullPath, n);
        FileStatus status;
        NameHolder here = NameHolder::File;
        FILE* file = CreateRecordFile(beside.c_str(), &status, &here);
        if (file) {
            recorder.beside = beside;
            recorder.besideName = BesideName(path, n);
            if (!taken.empty()) {
                *note = taken + " is there (" + NameHolderText(holder) +
                        ") and is left as it is; the game is recorded into " + BesideName(path, n) +
                        " until it takes the place of " + path;
            }
            return file;
        }
        if (status != FileStatus::Taken) {
            std::snprintf(refusal, size, "%s", FileStatusText(status));
            return nullptr;
        }
        if (taken.empty()) {
            taken = BesideName(path, n);
            holder = here;
        }
    }
    std::snprintf(refusal, size, "%s to %s are all taken; they are left as they are", taken.c_str(),
                  BesideName(path, kBesideNames).c_str());
    return nullptr;
}

}  // namespace

void ResetRecorder() {
    recorder = Recorder{};
}

int StartRecording(const char* path, const char* program, bool replacing) {
    recorder = Recorder{};
    recorder.fullPath = FullPath(path);
    recorder.replacing = replacing;
    char refusal[3 * kDemoErrorSize] = "";
    std::string note;
    FILE* file = nullptr;
    if (const char* why = TargetRefusal(path, replacing)) {
        std::snprintf(refusal, sizeof refusal, "%s", why);
    } else if ((file = CreateBeside(path, refusal, sizeof refusal, &note))) {
        // Asked again under the lock: a recorder that placed its file
        // meanwhile holds it now.
        if (const char* again = TargetRefusal(path, replacing)) {
            std::snprintf(refusal, sizeof refusal, "%s", again);
            DropRecordFile(file, recorder.beside.c_str());
            file = nullptr;
        }
    }
    if (!file) {
        Say("cannot create demo file %s: %s", path, refusal);
        return 1;
    }
    if (!note.empty()) Say("%s", note.c_str());
    recorder.file = file;
    recorder.path = path;
    recorder.program = program;
    static const int flushesAtExit = std::atexit(FlushAtExit);
    (void)flushesAtExit;
    return 0;
}

void BeginDemoRecording() {
    if (!recorder.file) return;
    Line("# quibo demo version %d", kDemoVersion);
    Line("# program %s", recorder.program.c_str());
    const int* size = game.resolutions[game.resIndex];
    Line("# size %dx%d", size[0], size[1]);
    Line("# filter %s", game.bilinear ? "bilinear" : "nearest");
    Line("# fullscreen %d", game.fullScreen ? 1 : 0);
    // The header alone is a demo of no ticks.
    recorder.textWhole = recorder.text.size();
    Flush();
}

int DemoRecording() {
    return recorder.file != nullptr;
}

int DemoRecordingFailed() {
    return recorder.failed;
}

void RecordDemoEvent(DemoEvent event, int value) {
    if (!recorder.file) return;
    const bool ends = event == DemoEvent::Close || (event == DemoEvent::Char && value == kCharEscape);
    if (ends) {
        WriteCheckpoint();
    } else {
        WriteTicks();
    }
    const DemoToken& token = DemoTokenOf(event);
    if (token.takesCode) {
        Line("%s %d", token.word, value);
    } else {
        Line("%s", token.word);
    }
    if (ends) {
        Flush();
        StopRecording();
        return;
    }
    FlushWhenDue();
}

void FlushDemoRecording() {
    if (!recorder.file) return;
    WriteTicks();
    Flush();
}

void RecordDemoTick() {
    if (!recorder.file) return;
    char line[kTraceLineSize];
    TraceTick(&recorder.trace, line);
    ++recorder.runTicks;
    if (recorder.trace.tick % kDemoCheckpointTicks == 0) WriteCheckpoint();
    FlushWhenDue();
}
