// The demo file: the tokens, the trace its checkpoints hash, and the strict line reader.
// A demo comes from outside, so every line is checked and nothing it says
// can make the reader take memory or time beyond the file's own size.
#include <cinttypes>
#include <climits>
#include <cstdarg>
#include <cstring>

#include "game/game.h"
#include "demo/demo.h"

// TraceHash runs over this exact text, so the order of the fields, their formats and the blanks
// between them are part of every recorded hash: a change here makes the checkpoints of existing
// demos fail. The values are read from the global game state as it stands at the call.
int FormatTrace(char* out, int size, std::int64_t tick) {
    const int length = std::snprintf(
        out, size,
        "tick %" PRId64 " %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %d %d %d %d"
        " %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n",
        tick, game.playerX, game.playerZ, game.viewAngle, game.moveAngle, game.stepX, game.stepZ,
        game.prizeX, game.prizeZ, game.prizeSpin, game.robotTilt, game.robotTiltRate, game.flareSize,
        game.chaser, game.playerAlive, game.scorePlayer, game.scoreRobots, game.robots[0].x,
        game.robots[0].z, game.robots[0].heading, game.robots[1].x, game.robots[1].z,
        game.robots[1].heading, diffuseLevel[0]);
    // snprintf returns the length the whole line would have had, not what it stored. A line of 600
    // characters in a buffer of 512 counts as 511, so TraceHash does not read past the text.
    return length < size ? length : size - 1;
}

// The hash so far goes in as the start value, so hashing two lines in turn gives the same result
// as hashing them joined.
std::uint64_t TraceHash(std::uint64_t hash, const char* text, int length) {
    for (int i = 0; i < length; ++i) {
        // Where char is signed, a byte above 127 would otherwise widen to a negative number and
        // change the upper bits of the hash too.
        hash ^= static_cast<unsigned char>(text[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

// The tick is counted before the line is formatted, so the first line says tick 1. The call
// belongs after the game tick, since FormatTrace reads the state that tick left.
void TraceTick(DemoTrace* trace, char line[kTraceLineSize]) {
    ++trace->tick;
    const int length = FormatTrace(line, kTraceLineSize, trace->tick);
    trace->hash = TraceHash(trace->hash, line, length);
}

namespace {

const DemoToken kTokens[] = {
    {"down", DemoEvent::KeyDown, 1}, {"up", DemoEvent::KeyUp, 1}, {"char", DemoEvent::Char, 1},
    {"tick", DemoEvent::Tick, 0},    {"close", DemoEvent::Close, 0}, {"ok", DemoEvent::Ok, 0},
};

}  // namespace

const DemoToken& DemoTokenOf(DemoEvent event) {
    for (const DemoToken& token : kTokens) {
        if (token.event == event) return token;
    }
    // Each DemoEvent has an entry in the table, so this is reached only for a value outside the
    // enumeration and just gives the reference something to name.
    return kTokens[0];
}

// The match is exact and case-sensitive. The pointer leads into the static table, so it stays good
// and is not to be freed.
const DemoToken* FindDemoToken(const char* word, std::int64_t line, char error[kDemoErrorSize]) {
    for (const DemoToken& token : kTokens) {
        if (std::strcmp(word, token.word) == 0) return &token;
    }
    // A word in a demo can be as long as its line, 200 characters, which alone would fill the
    // buffer; it is cut to 40.
    std::snprintf(error, kDemoErrorSize, "line %" PRId64 ": unknown token '%.40s'", line, word);
    return nullptr;
}

int CheckpointMatches(const DemoCheckpoint& checkpoint, const DemoTrace& trace, int scorePlayer, int scoreRobots) {
    return checkpoint.tick == trace.tick && checkpoint.hash == trace.hash &&
           checkpoint.scorePlayer == scorePlayer && checkpoint.scoreRobots == scoreRobots;
}

namespace {

// Longer than any line a recorder writes.
constexpr int kMaxLine = 200;
// The longest line with a meaning is a checkpoint, which has six words: the #, checkpoint, the
// tick, two scores and the hash.
constexpr int kMaxWords = 6;
constexpr char kVersionLine[] = "# quibo demo version";

// The result is 0 so that a caller can fail in one return statement; ReadLine subtracts 1 and
// Repeated adds 1 to get their own failure values. The prefix takes at most 26 characters, so room
// for the reason is always left.
int Fail(char error[kDemoErrorSize], const DemoReader* reader, const char* format, ...) {
    const int prefix = std::snprintf(error, kDemoErrorSize, "line %" PRId64 ": ", reader->line);
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(error + prefix, kDemoErrorSize - prefix, format, args);
    va_end(args);
    return 0;
}

// The next line without its end, in text. 1 with a line, 0 at the end of the
// file, -1 with the reason in error: too long, not text, or cut off before its end.
int ReadLine(DemoReader* reader, char text[kMaxLine + 1], char error[kDemoErrorSize]) {
    int length = 0;
    int c = std::fgetc(reader->stream);
    if (c == EOF) return 0;
    ++reader->line;
    for (; c != '\n'; c = std::fgetc(reader->stream)) {
        // The last line needs its newline too. A file cut in the middle of "tick 12" could
        // otherwise read as "tick 1", a good but different event.
        if (c == EOF) return Fail(error, reader, "the line is cut off before its end") - 1;
        // A carriage return is accepted only right before a newline and is not stored, so a demo
        // with Windows line ends reads the same.
        if (c == '\r') {
            c = std::fgetc(reader->stream);
            if (c == '\n') break;
            return Fail(error, reader, "a character that is not text") - 1;
        }
        // fgetc gives bytes as 0 to 255, so this also refuses zero bytes and everything from 127
        // up. The text then holds no terminator before its end.
        if ((c < 32 && c != '\t') || c > 126) return Fail(error, reader, "a character that is not text") - 1;
        // The test comes before the store: the 200th character goes to index 199, index 200 is
        // kept for the terminator, and a 201st character is refused.
        if (length == kMaxLine) return Fail(error, reader, "longer than %d characters", kMaxLine) - 1;
        text[length++] = static_cast<char>(c);
    }
    text[length] = '\0';
    return 1;
}

// Splits text in place at blanks and tabs; returns the number of words, or
// kMaxWords + 1 when there are more than kMaxWords.
int SplitWords(char* text, const char* words[kMaxWords]) {
    // The words point into text and last only as long as its buffer. Afterwards text is no longer
    // one string, as its blanks are terminators: "tick 12" becomes "tick" and "12", with a count
    // of 2.
    int count = 0;
    for (char* p = text;;) {
        while (*p == ' ' || *p == '\t') *p++ = '\0';
        if (*p == '\0') return count;
        // This is tested only once another word has begun, so blanks after the sixth word do not
        // count. Entries beyond the words found stay unset, so callers must check the count before
        // they read one.
        if (count == kMaxWords) return kMaxWords + 1;
        words[count++] = p;
        while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
    }
}

// A decimal number of digits only, 0 to max.
int ParseNumber(const char* text, std::int64_t max, std::int64_t* value) {
    std::int64_t parsed = 0;
    if (*text == '\0') return 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return 0;
        const int digit = *p - '0';
        // Tested before the multiplication, so parsed cannot overflow. With max 65535 and parsed
        // 6553, a digit 5 gives the limit 6553 and passes as 65535, while a digit 6 gives the
        // limit 6552 and is refused.
        if (parsed > (max - digit) / 10) return 0;
        parsed = parsed * 10 + digit;
    }
    *value = parsed;
    return 1;
}

int ParseNumber(const char* text, int max, int* value) {
    std::int64_t parsed = 0;
    // The 64-bit arguments select the overload above instead of this one, and its bound of max
    // makes the cast below lossless.
    if (!ParseNumber(text, std::int64_t{max}, &parsed)) return 0;
    *value = static_cast<int>(parsed);
    return 1;
}

int ParseHash(const char* text, std::uint64_t* hash) {
    // Sixteen digits of four bits fill the 64 bits exactly, so no digit is shifted out. Capital
    // letters are refused below, which leaves each hash a single spelling.
    if (std::strlen(text) != 16) return 0;
    std::uint64_t value = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        int digit;
        if (*p >= '0' && *p <= '9') {
            digit = *p - '0';
        } else if (*p >= 'a' && *p <= 'f') {
            digit = *p - 'a' + 10;
        } else {
            return 0;
        }
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    *hash = value;
    return 1;
}

int ParseSize(const char* text, int* resIndex) {
    for (int i = 0; i < kResolutionCount; ++i) {
        // Two ints of at most 11 characters, the x and the terminator make 24. Comparing whole
        // text means that a spelling such as 0640x480 does not match.
        char size[24];
        std::snprintf(size, sizeof size, "%dx%d", game.resolutions[i][0], game.resolutions[i][1]);
        if (std::strcmp(text, size) == 0) {
            *resIndex = i;
            return 1;
        }
    }
    return 0;
}

// The lines a header gives once each, by their bit in DemoReader::seen.
enum HeaderLine { kSizeLine = 1, kFilterLine = 2, kFullScreenLine = 4, kProgramLine = 8, kVersionLineBit = 16 };
// The lines a header cannot do without. The program line is not among them, so a demo without one
// still reads.
constexpr int kSettingLines = kSizeLine | kFilterLine | kFullScreenLine;

// Which header line a comment line is (its text before it is split at its
// words, and its words), or 0 for another comment.
int HeaderLineOf(const char* text, const char* const* words, int count) {
    // The version text contains blanks, so it can only be found in the unsplit copy; in a split
    // line the string would end after the #.
    if (std::strncmp(text, kVersionLine, sizeof kVersionLine - 1) == 0) return kVersionLineBit;
    if (count < 2 || std::strcmp(words[0], "#") != 0) return 0;
    if (std::strcmp(words[1], "size") == 0) return kSizeLine;
    if (std::strcmp(words[1], "filter") == 0) return kFilterLine;
    if (std::strcmp(words[1], "fullscreen") == 0) return kFullScreenLine;
    if (std::strcmp(words[1], "program") == 0) return kProgramLine;
    return 0;
}

// A header says each thing once: a line that says one again contradicts it.
int Repeated(DemoReader* reader, int line, char error[kDemoErrorSize]) {
    // Gives 0 and marks the line as seen the first time, 1 with the reason in error on a repeat.
    if (!(reader->seen & line)) {
        reader->seen |= line;
        return 0;
    }
    const char* name = line == kSizeLine         ? "size"
                       : line == kFilterLine     ? "filter"
                       : line == kFullScreenLine ? "fullscreen"
                       : line == kProgramLine    ? "program"
                                                 : "version";
    return Fail(error, reader, "a second %s line", name) + 1;
}

// One header setting line. 1 when good, 0 with the reason.
int ReadSetting(DemoReader* reader, const char* const* words, int count, DemoSettings* settings,
                char error[kDemoErrorSize]) {
    const char* key = words[1];
    if (std::strcmp(key, "size") == 0) {
        // The count is tested first because words[2] is unset on a shorter line. The setting is
        // only written once its value has been accepted.
        if (count != 3 || !ParseSize(words[2], &settings->resIndex)) {
            return Fail(error, reader, "not one of the game's window sizes");
        }
    } else if (std::strcmp(key, "filter") == 0) {
        if (count != 3 || (std::strcmp(words[2], "bilinear") != 0 && std::strcmp(words[2], "nearest") != 0)) {
            return Fail(error, reader, "the filter is neither bilinear nor nearest");
        }
        settings->bilinear = std::strcmp(words[2], "bilinear") == 0;
    } else if (std::strcmp(key, "fullscreen") == 0) {
        if (count != 3 || (std::strcmp(words[2], "0") != 0 && std::strcmp(words[2], "1") != 0)) {
            return Fail(error, reader, "full screen is neither 0 nor 1");
        }
        settings->fullScreen = words[2][0] == '1';
    }
    return 1;
}

// Meant for a header with at least one setting missing: when size and filter are both there, the
// missing one must be fullscreen.
const char* MissingSetting(int seen) {
    if (!(seen & kSizeLine)) return "size";
    if (!(seen & kFilterLine)) return "filter";
    return "fullscreen";
}

int ReadCheckpoint(DemoReader* reader, const char* const* words, int count, DemoCheckpoint* checkpoint,
                   char error[kDemoErrorSize]) {
    if (count != 6 || !ParseNumber(words[2], INT64_MAX, &checkpoint->tick) ||
        !ParseNumber(words[3], INT_MAX, &checkpoint->scorePlayer) ||
        !ParseNumber(words[4], INT_MAX, &checkpoint->scoreRobots) || !ParseHash(words[5], &checkpoint->hash)) {
        return Fail(error, reader, "a garbled checkpoint");
    }
    // The tick must equal the ticks counted from the lines, but need not be a multiple of 100: the
    // checkpoint before the end of a game can stand at tick 150, for example.
    if (checkpoint->tick != reader->ticks) {
        return Fail(error, reader, "a checkpoint for tick %" PRId64 " after %" PRId64 " ticks", checkpoint->tick,
                    reader->ticks);
    }
    // Only a checkpoint at the due tick moves the due tick on, here from 100 to 200. One at tick
    // 150 leaves 200 due. The test inside keeps the addition from overflowing.
    if (reader->ticks == reader->checkpointDue) {
        if (reader->checkpointDue > INT64_MAX - kDemoCheckpointTicks) return Fail(error, reader, "too many ticks");
        reader->checkpointDue += kDemoCheckpointTicks;
    }
    return 1;
}

int ReadCommand(DemoReader* reader, const char* const* words, int count, DemoCommand* command,
                char error[kDemoErrorSize]) {
    const DemoToken* token = FindDemoToken(words[0], reader->line, error);
    if (!token) return 0;
    // Once the due tick is reached, no event of whatever kind is accepted until ReadCheckpoint has
    // moved it on.
    if (reader->ticks == reader->checkpointDue) {
        return Fail(error, reader, "no checkpoint after tick %" PRId64, reader->checkpointDue);
    }
    command->event = token->event;
    command->value = 0;
    if (token->takesCode) {
        if (count != 2 || !ParseNumber(words[1], 65535, &command->value)) {
            return Fail(error, reader, "'%s' needs one code from 0 to 65535", token->word);
        }
        return 1;
    }
    if (token->event != DemoEvent::Tick) {
        if (count != 1) return Fail(error, reader, "'%s' takes nothing after it", token->word);
        return 1;
    }
    command->value = 1;
    // Digits alone that do not parse can only be too large, so they get a message of their own.
    // Something like "tick 12x" goes on to the general fault below.
    if (count == 2 && !ParseNumber(words[1], INT_MAX, &command->value) &&
        std::strspn(words[1], "0123456789") == std::strlen(words[1])) {
        return Fail(error, reader, "'tick' takes a count of at most %d", INT_MAX);
    }
    if (count > 2 || (count == 2 && (!ParseNumber(words[1], INT_MAX, &command->value) || command->value < 1))) {
        return Fail(error, reader, "%s", kTickCountFault);
    }
    // A checkpoint every 100 ticks keeps the demo honest and its length bound
    // to its size: no run may pass one.
    if (command->value > reader->checkpointDue - reader->ticks) {
        return Fail(error, reader, "the ticks run past tick %" PRId64 " without its checkpoint", reader->checkpointDue);
    }
    reader->ticks += command->value;
    return 1;
}

}  // namespace

// Positions by fgetpos: a long, 32 bits on Windows, would not hold a large file's.
int LooksLikeDemo(FILE* stream) {
    std::fpos_t start;
    if (std::fgetpos(stream, &start) != 0) return 0;
    // One byte more than is read, and zeroed, so that strcmp finds a terminator.
    char first[sizeof kVersionLine] = {};
    const size_t got = std::fread(first, 1, sizeof kVersionLine - 1, stream);
    const int demo = got == sizeof kVersionLine - 1 && std::strcmp(first, kVersionLine) == 0;
    // The position is restored first, whether or not the text matched, so a plain script can then
    // be read from its start.
    return std::fsetpos(stream, &start) == 0 && demo;
}

int ReadDemoHeader(DemoReader* reader, DemoSettings* settings, char error[kDemoErrorSize]) {
    char text[kMaxLine + 1];
    const char* words[kMaxWords];
    const int status = ReadLine(reader, text, error);
    if (status <= 0 || std::strncmp(text, kVersionLine, sizeof kVersionLine - 1) != 0) {
        reader->line = 1;
        return Fail(error, reader, "not a demo: it does not start with '%s'", kVersionLine);
    }
    int version = 0;
    if (SplitWords(text, words) != 5 || !ParseNumber(words[4], INT_MAX, &version) || version < 1) {
        return Fail(error, reader, "a garbled demo version");
    }
    if (version > kDemoVersion) {
        return Fail(error, reader, "demo format version %d is newer than this program's (%d)", version, kDemoVersion);
    }
    reader->seen = kVersionLineBit;
    // The settings may come in any order, with other comments between them. Reading stops right
    // after the third one, so header lines that follow it are left to ReadDemoItem.
    while ((reader->seen & kSettingLines) != kSettingLines) {
        const int got = ReadLine(reader, text, error);
        if (got < 0) return 0;
        if (got == 0) return Fail(error, reader, "the header ends without its %s", MissingSetting(reader->seen));
        // SplitWords overwrites the blanks in text, and HeaderLineOf needs the line whole.
        char line[kMaxLine + 1];
        std::memcpy(line, text, sizeof line);
        const int count = SplitWords(text, words);
        if (count > 0 && words[0][0] != '#') {
            return Fail(error, reader, "the header has no %s before its first event", MissingSetting(reader->seen));
        }
        const int header = HeaderLineOf(line, words, count);
        if (header != 0 && Repeated(reader, header, error)) return 0;
        if ((header & kSettingLines) && !ReadSetting(reader, words, count, settings, error)) return 0;
    }
    return 1;
}

int HasDemoHeader(FILE* stream) {
    DemoReader reader;
    reader.stream = stream;
    DemoSettings settings;
    char error[kDemoErrorSize];
    if (!ReadDemoHeader(&reader, &settings, error)) return 0;
    DemoItem item;
    // ReadDemoHeader stops at the last setting, but a repeated line may still follow it. Reading
    // on until inHeader clears finds such a line, and the first event or checkpoint must be good
    // as well.
    while (reader.inHeader) {
        if (!ReadDemoItem(&reader, &item, error)) return 0;
        // At the end of the file inHeader is still 1, so without this the loop would not end.
        if (item.kind == DemoItemKind::End) break;
    }
    return 1;
}

int ReadDemoItem(DemoReader* reader, DemoItem* item, char error[kDemoErrorSize]) {
    char text[kMaxLine + 1];
    const char* words[kMaxWords];
    for (;;) {
        const int status = ReadLine(reader, text, error);
        if (status < 0) return 0;
        if (status == 0) {
            item->kind = DemoItemKind::End;
            return 1;
        }
        char line[kMaxLine + 1];
        if (reader->inHeader) std::memcpy(line, text, sizeof line);
        const int count = SplitWords(text, words);
        if (count == 0) continue;
        // The header runs to the first event or checkpoint: what it says
        // there may not be said twice. Later, such a line is a comment.
        const int header = reader->inHeader && count <= kMaxWords ? HeaderLineOf(line, words, count) : 0;
        if (header != 0) {
            if (Repeated(reader, header, error)) return 0;
            continue;
        }
        if (count > kMaxWords) return Fail(error, reader, "a garbled line");
        if (words[0][0] == '#') {
            // Other comments are left to people reading the demo.
            if (count < 2 || std::strcmp(words[0], "#") != 0 || std::strcmp(words[1], "checkpoint") != 0) continue;
            reader->inHeader = 0;
            item->kind = DemoItemKind::Checkpoint;
            return ReadCheckpoint(reader, words, count, &item->checkpoint, error);
        }
        reader->inHeader = 0;
        item->kind = DemoItemKind::Command;
        return ReadCommand(reader, words, count, &item->command, error);
    }
}

int OpenDemo(FILE* stream, DemoReader* reader, DemoSettings* settings, char error[kDemoErrorSize]) {
    std::fpos_t start;
    *reader = DemoReader{};
    reader->stream = stream;
    DemoItem item;
    if (std::fgetpos(stream, &start) != 0) {
        std::snprintf(error, kDemoErrorSize, "the demo cannot be read twice: it is no file");
        return 0;
    }
    // First pass: the whole file is read and checked, with a single item reused for all of it, so
    // a bad line near the end is reported before any event is handed out.
    int good = ReadDemoHeader(reader, settings, error);
    while (good && (good = ReadDemoItem(reader, &item, error)) && item.kind != DemoItemKind::End) {
    }
    if (!good) return 0;
    if (std::fsetpos(stream, &start) != 0) {
        std::snprintf(error, kDemoErrorSize, "the demo cannot be read twice: it is no file");
        return 0;
    }
    *reader = DemoReader{};
    // Second pass: the fresh reader counts lines, ticks and checkpoints from the start again, and
    // the header is read once more to bring the stream past the settings.
    reader->stream = stream;
    return ReadDemoHeader(reader, settings, error);
}
