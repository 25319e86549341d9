// The replay script's reader and the walk of scripts and demos.
#include "demo/script.h"

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdlib>

#include "game/game.h"

namespace {

// Longer than any word or number of a script (a count of ticks has at most
// ten digits): a longer token is refused before it can grow without end.
constexpr size_t kMaxToken = 32;

// Returns -1, the failure value of ReadScriptCommand, so it can be returned directly.
int Bad(const ScriptReader* reader, char error[kDemoErrorSize], const char* what, const std::string& token) {
    std::snprintf(error, kDemoErrorSize, "line %" PRId64 ": %s '%s'", reader->line, what, token.c_str());
    return -1;
}

// 1 with the next token, 0 at the end of the script, -1 with the reason a
// token is too long.
int NextToken(ScriptReader* reader, std::string* token, char error[kDemoErrorSize]) {
    if (reader->hasPending) {
        // The token read ahead after a tick goes out before anything more is taken from the
        // stream.
        reader->hasPending = false;
        *token = reader->pending;
        return 1;
    }
    token->clear();
    int c = std::fgetc(reader->stream);
    for (;;) {
        // The end of the file also ends a token, so a script needs no final newline. The next call
        // then finds an empty token and gives 0.
        if (c == EOF) return !token->empty();
        // A # also ends a token it touches: "12#x" gives 12. The newline stays in c, so the
        // white-space branch below ends the token or counts the line.
        if (c == '#') {
            while (c != EOF && c != '\n') c = std::fgetc(reader->stream);
            continue;
        }
        if (std::isspace(c)) {
            if (!token->empty()) {
                // Leave the newline to be counted with the next token.
                std::ungetc(c, reader->stream);
                return 1;
            }
            if (c == '\n') ++reader->line;
        } else {
            if (token->size() == kMaxToken) {
                std::snprintf(error, kDemoErrorSize, "line %" PRId64 ": a token longer than %zu characters",
                              reader->line, kMaxToken);
                return -1;
            }
            token->push_back(static_cast<char>(c));
        }
        c = std::fgetc(reader->stream);
    }
}

// A non-negative decimal number that fits an int.
int ParseNumber(const std::string& token, int* value) {
    // strtol would accept leading blanks and a sign, so the first character must be a digit.
    if (token.empty() || !std::isdigit(static_cast<unsigned char>(token[0]))) return 0;
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(token.c_str(), &end, 10);
    // Where long has 32 bits, 3000000000 sets errno; where it has 64, the comparison with INT_MAX
    // catches it. errno is cleared above because strtol does not reset it on success.
    if (errno != 0 || *end != '\0' || parsed > INT_MAX) return 0;
    *value = static_cast<int>(parsed);
    return 1;
}

}  // namespace

int ReadScriptCommand(ScriptReader* reader, DemoCommand* command, char error[kDemoErrorSize]) {
    std::string word;
    const int got = NextToken(reader, &word, error);
    if (got <= 0) return got;
    const DemoToken* token = FindDemoToken(word.c_str(), reader->line, error);
    if (!token) return -1;
    // The count is optional, so the next token has to be read to know. In "tick up 39" it is "up",
    // which is kept as pending and begins the next command, while the tick counts as 1.
    if (token->event == DemoEvent::Tick) {
        *command = {DemoEvent::Tick, 1};
        std::string next;
        const int more = NextToken(reader, &next, error);
        if (more < 0) return -1;
        if (more == 0) return 1;
        int count = 0;
        if (ParseNumber(next, &count)) {
            if (count < 1) {
                std::snprintf(error, kDemoErrorSize, "line %" PRId64 ": %s", reader->line, kTickCountFault);
                return -1;
            }
            command->value = count;
        } else {
            reader->pending = next;
            reader->hasPending = true;
        }
        return 1;
    }
    if (!token->takesCode) {
        *command = {token->event, 0};
        return 1;
    }
    std::string number;
    const int coded = NextToken(reader, &number, error);
    if (coded < 0) return -1;
    if (coded == 0) return Bad(reader, error, "missing code after", word);
    if (!ParseNumber(number, &command->value)) return Bad(reader, error, "bad code", number);
    command->event = token->event;
    return 1;
}

int StartWalk(CommandWalk* walk, FILE* stream, int scripts, int verify, DemoSettings* settings,
              char error[kDemoErrorSize]) {
    *walk = CommandWalk{};
    walk->verify = verify;
    // With scripts 0 the stream is taken for a demo without a look, and OpenDemo then gives the
    // reason if it is none. A plain script leaves settings untouched.
    walk->demo = !scripts || LooksLikeDemo(stream);
    if (walk->demo) return OpenDemo(stream, &walk->demoReader, settings, error);
    walk->scriptReader.stream = stream;
    return 1;
}

int NextWalkCommand(CommandWalk* walk, DemoCommand* command, int* exitCode, char error[kDemoErrorSize]) {
    *exitCode = 0;
    for (;;) {
        // The caller has run the last tick by now. If it did not call WalkTicked itself, the tick
        // is traced here, before a checkpoint can be compared with a trace that is one tick
        // behind.
        if (walk->tickOwed) WalkTicked(walk, walk->line);
        // A run is handed out singly: "tick 3" sets ticksLeft to 3 and answers three calls before
        // another line is read.
        if (walk->ticksLeft > 0) {
            --walk->ticksLeft;
            walk->tickOwed = 1;
            *command = DemoCommand{DemoEvent::Tick, 1};
            return 1;
        }
        if (!walk->demo) {
            const int got = ReadScriptCommand(&walk->scriptReader, command, error);
            if (got <= 0) {
                *exitCode = got < 0 ? 2 : 0;
                return 0;
            }
        } else {
            DemoItem item;
            if (!ReadDemoItem(&walk->demoReader, &item, error)) {
                *exitCode = 2;
                return 0;
            }
            if (item.kind == DemoItemKind::End) return 0;
            if (item.kind == DemoItemKind::Checkpoint) {
                // The run before the checkpoint is used up and traced at this point, so the trace
                // and the live scores stand at the checkpoint's own tick. Without verify the
                // checkpoint is passed over.
                if (walk->verify &&
                    !CheckpointMatches(item.checkpoint, walk->trace, game.scorePlayer, game.scoreRobots)) {
                    std::snprintf(error, kDemoErrorSize,
                                  "line %" PRId64 ": the game differs from the checkpoint at tick %" PRId64,
                                  walk->demoReader.line, item.checkpoint.tick);
                    *exitCode = 1;
                    return 0;
                }
                continue;
            }
            *command = item.command;
        }
        if (command->event != DemoEvent::Tick) return 1;
        // The run itself is not returned; the loop goes round and gives its first tick. Both
        // readers refuse a count below 1, so there is one to give.
        walk->ticksLeft = command->value;
    }
}

void WalkTicked(CommandWalk* walk, char line[kTraceLineSize]) {
    TraceTick(&walk->trace, line);
    // Clearing this keeps NextWalkCommand from counting the same tick a second time.
    walk->tickOwed = 0;
}
