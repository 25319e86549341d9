// The demo library on its own, with the game's state and nothing else: the
// script reader's words from the one token table, and the walk that counts
// each tick it gave out once, whether or not its caller asks for the line.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "demo/demo.h"
#include "demo/script.h"
#include "game/game.h"

namespace {

const char kHeader[] = "# quibo demo version 1\n# program quibo (test)\n# size 640x480\n# filter bilinear\n# fullscreen 0\n";

FILE* StreamOf(const std::string& text) {
    FILE* file = std::tmpfile();
    std::fputs(text.c_str(), file);
    std::rewind(file);
    return file;
}

// The checkpoint line the game, standing still, meets after `ticks` ticks;
// with the hash of `hashed` ticks' trace, one it does not.
std::string Checkpoint(int ticks, int hashed = -1) {
    DemoTrace trace;
    char line[kTraceLineSize];
    for (int i = 0; i < (hashed < 0 ? ticks : hashed); ++i) TraceTick(&trace, line);
    char text[100];
    std::snprintf(text, sizeof text, "# checkpoint %d 0 0 %016" PRIx64 "\n", ticks, trace.hash);
    return text;
}

TEST(DemoTokens, EveryEventHasOneWordBothWays) {
    const DemoEvent events[] = {DemoEvent::KeyDown, DemoEvent::KeyUp, DemoEvent::Char,
                                DemoEvent::Tick,    DemoEvent::Close, DemoEvent::Ok};
    char error[kDemoErrorSize] = "";
    for (DemoEvent event : events) {
        const DemoToken& token = DemoTokenOf(event);
        const DemoToken* found = FindDemoToken(token.word, 1, error);
        ASSERT_NE(found, nullptr) << token.word;
        EXPECT_EQ(found->event, event);
    }
    EXPECT_EQ(FindDemoToken("jump", 7, error), nullptr);
    EXPECT_STREQ(error, "line 7: unknown token 'jump'");
}

// A script's faults, each with its line; an unknown word is said as the demo
// reader says it.
TEST(ScriptReader, SaysEachFaultWithItsLine) {
    struct Case {
        const char* script;
        const char* error;
    } const cases[] = {
        {"tick 3\n\njump 4", "line 3: unknown token 'jump'"},
        {"down", "line 1: missing code after 'down'"},
        {"char x", "line 1: bad code 'x'"},
        {"tick 0", "line 1: 'tick' takes one count of at least 1"},
        {"up 37 # a comment\n  ok close\ndown 012345678901234567890123456789012",
         "line 3: a token longer than 32 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptReader reader;
        reader.stream = StreamOf(c.script);
        DemoCommand command;
        char error[kDemoErrorSize] = "";
        int got;
        while ((got = ReadScriptCommand(&reader, &command, error)) > 0) {
        }
        EXPECT_EQ(got, -1);
        EXPECT_STREQ(error, c.error);
        std::fclose(reader.stream);
    }
}

// Walks the demo to its end; `askLine`: the caller takes each tick's line,
// as the replay tool does, else the walk counts the tick itself. The exit
// code, with the ticks given out.
int Walk(const std::string& demo, int askLine, int* ticks, std::string* error) {
    game = GameState{};
    FILE* stream = StreamOf(demo);
    CommandWalk walk;
    DemoSettings settings;
    char text[kDemoErrorSize] = "";
    EXPECT_EQ(StartWalk(&walk, stream, 0, 1, &settings, text), 1) << text;
    DemoCommand command;
    int exitCode = -1;
    *ticks = 0;
    while (NextWalkCommand(&walk, &command, &exitCode, text)) {
        if (command.event != DemoEvent::Tick) continue;
        ++*ticks;
        char line[kTraceLineSize];
        if (askLine) WalkTicked(&walk, line);
    }
    std::fclose(stream);
    *error = text;
    return exitCode;
}

TEST(CommandWalk, CountsEachTickOnceAskedOrNot) {
    struct Case {
        std::string demo;
        int exitCode;
        const char* error;
    } const cases[] = {
        {std::string(kHeader) + "tick 60\ntick 40\n" + Checkpoint(100) + "tick 5\n" + Checkpoint(105), 0, ""},
        // A checkpoint whose hash is the trace of a tick fewer.
        {std::string(kHeader) + "tick 100\n" + Checkpoint(100, 99), 1,
         "line 7: the game differs from the checkpoint at tick 100"},
    };
    for (const Case& c : cases) {
        for (int askLine : {0, 1}) {
            SCOPED_TRACE(askLine);
            int ticks = 0;
            std::string error;
            EXPECT_EQ(Walk(c.demo, askLine, &ticks, &error), c.exitCode);
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(ticks, c.exitCode == 0 ? 105 : 100);
        }
    }
}

}  // namespace
