// The model reader's in-memory text and fast line helpers against the plain
// ones: the same lines, the same searches, the same packed text.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "vrml/text_scan.h"
#include "vrml/text_stream.h"

namespace {

// One text both as a file and as the reader's in-memory copy of it, each at its start.
struct TwoStreams {
    FILE* file;
    TextStream memory;
};

TwoStreams Open(const std::string& text) {
    TwoStreams both{std::tmpfile(), {}};
    if (!both.file || std::fwrite(text.data(), 1, text.size(), both.file) != text.size()) {
        ADD_FAILURE() << "cannot write the text to a temporary file";
    }
    std::rewind(both.file);
    EXPECT_EQ(ReadTextStream(both.file, &both.memory), TextStreamRead::Whole);
    std::rewind(both.file);
    return both;
}

void Close(TwoStreams* both) {
    FreeTextStream(&both->memory);
    std::fclose(both->file);
}

// Texts of short and long lines, keywords, comments, capitals, zero bytes
// and lines that do not end in a newline.
std::string RandomText(std::mt19937& random) {
    const char* const pieces[] = {
        "normal", "Normal", "vector", "point", "texture2", "tex", "coordindex", "#", " # c", "\n", "\n", "\n",
        "\r\n", " ", "\t", "1.5", ",", "]", "[", "-1", "A", "x", "\x80\xfe",
    };
    std::string text;
    const int count = static_cast<int>(random() % 120);
    for (int i = 0; i < count; ++i) {
        const int choice = static_cast<int>(random() % 26);
        if (choice == 23) {
            text += std::string(200 + random() % 400, static_cast<char>('a' + random() % 3));
        } else if (choice == 24) {
            text += '\0';
        } else if (choice == 25) {
            // A keyword right across a 254-character cut.
            text += std::string(250, 'z') + "normal";
        } else {
            text += pieces[choice];
        }
    }
    return text;
}

TEST(TextStream, GivesTheLinesThatFgetsGives) {
    std::mt19937 random(1);
    for (int i = 0; i < 2000; ++i) {
        const std::string text = RandomText(random);
        TwoStreams both = Open(text);
        FILE* file = both.file;
        TextStream& memory = both.memory;
        char fromFile[kLineSize] = "START";
        char fromMemory[kLineSize] = "START";
        for (;;) {
            const int a = ReadLine(fromFile, file);
            const int b = ReadLine(fromMemory, &memory);
            ASSERT_EQ(a, b);
            ASSERT_EQ(std::memcmp(fromFile, fromMemory, std::strlen(fromFile) + 1), 0);
            if (!a) break;
        }
        Close(&both);
    }
}

TEST(TextStream, SeeksTheLinesThatALineByLineSearchFinds) {
    const char* const keys[] = {"normal", "vector", "tex", "#", "]", "a", "zzn", "point", ""};
    std::mt19937 random(2);
    for (int i = 0; i < 3000; ++i) {
        const std::string text = RandomText(random);
        TwoStreams both = Open(text);
        FILE* file = both.file;
        TextStream& memory = both.memory;
        char fromFile[kLineSize] = "START";
        char fromMemory[kLineSize] = "START";
        for (int step = 0; step < 12; ++step) {
            const char* key = keys[random() % (sizeof keys / sizeof keys[0])];
            if (random() % 3 == 0) {
                ASSERT_EQ(ReadLine(fromFile, file), ReadLine(fromMemory, &memory));
            } else {
                ASSERT_EQ(SeekText(fromFile, file, key), SeekText(fromMemory, &memory, key)) << key;
            }
            ASSERT_STREQ(fromFile, fromMemory) << key;
            if (random() % 5 == 0) {
                std::rewind(file);
                RewindText(&memory);
            }
        }
        Close(&both);
    }
}

// Texts of one long line (or a few) in which a keyword turns up every few
// bytes and nearly every occurrence is one the search must pass over: on a
// comment line, across a 254-character cut, behind a zero byte. Each is
// searched to its end for every key, at several sizes, and every stop must
// be the line-by-line search's stop.
TEST(TextStream, SeeksLikeALineByLineSearchThroughLongLines) {
    // Repeated, each piece makes one kind of line; "nate3" + 243 z's +
    // "coordi" is 254 characters, so "coordinate3" lies across every cut.
    const std::string pieces[] = {
        "x#coordinate3",
        "coordinate3",
        std::string("\0coordinate3", 12),
        "nate3" + std::string(243, 'z') + "coordi",
        "coordinate3 point # x",
        "#coordinate3\n",
        std::string(300, 'q') + "coordinate3\n",
    };
    const char* const keys[] = {"coordinate3", "x", "point", "#", "coordinate", "q"};
    for (size_t size : {size_t(1000), size_t(64) << 10, size_t(300) << 10}) {
        for (const std::string& piece : pieces) {
            std::string text;
            while (text.size() < size) text += piece;
            // One real line at the end, which only some keys find.
            text += "\ncoordinate3 { point [ 1 2 3 ] }\n";
            for (const char* key : keys) {
                SCOPED_TRACE(testing::Message() << size << " bytes of " << piece.substr(0, 16) << ", " << key);
                TwoStreams both = Open(text);
                char fromFile[kLineSize] = "START";
                char fromMemory[kLineSize] = "START";
                int found;
                do {
                    found = SeekText(fromFile, both.file, key);
                    ASSERT_EQ(found, SeekText(fromMemory, &both.memory, key));
                    ASSERT_STREQ(fromFile, fromMemory);
                } while (found);
                Close(&both);
            }
        }
    }
}

TEST(TextStream, AnEmptyFileGivesNoLine) {
    TwoStreams both = Open("");
    char buffer[kLineSize] = "Kept";
    EXPECT_EQ(ReadLine(buffer, &both.memory), 0);
    EXPECT_STREQ(buffer, "kept");
    EXPECT_EQ(SeekText(buffer, &both.memory, "x"), 0);
    Close(&both);
}

// A stream that never ends (what a model file could grow into while read)
// is too large once it passes the limit, having taken no more than the limit:
// the peak memory is checked, in KB. Nothing of it is kept.
TEST(TextStream, AStreamPastTheSizeLimitIsTooLarge) {
    FILE* endless = std::fopen("/dev/zero", "rb");
    ASSERT_NE(endless, nullptr);
    TextStream text;
    EXPECT_EQ(ReadTextStream(endless, &text), TextStreamRead::TooLarge);
    std::fclose(endless);
    EXPECT_EQ(text.text, nullptr);
    EXPECT_EQ(text.size, 0u);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    EXPECT_LE(usage.ru_maxrss, long(kModelSizeLimit / 1024) * 5 / 2);
}

// The helpers as the reader first had them.
void PackSpacesByCopy(char* line) {
    char copy[kLineSize] = {};
    std::memcpy(copy, line, std::strlen(line) < kLineSize ? std::strlen(line) : kLineSize - 1);
    int w = 0;
    bool pending = false;
    char previous = '\0';
    for (const char* c = copy; *c != '\0'; ++c) {
        if (*c == ' ' || *c == '\t') {
            pending = true;
            continue;
        }
        if (pending && *c != ',' && previous != ',' && w > 0) line[w++] = ' ';
        line[w++] = *c;
        previous = *c;
        pending = false;
    }
    line[w] = '\0';
}

void StrLowerByteByByte(char* line) {
    for (; *line != '\0'; ++line) {
        if (*line >= 'A' && *line <= 'Z') *line = static_cast<char>(*line + 32);
    }
}

std::string RandomLine(std::mt19937& random, size_t maxLength) {
    const char alphabet[] = "  \t\t,,aZ@[`{AMz09\n\x80\xff-";
    std::string line;
    const size_t length = random() % (maxLength + 1);
    for (size_t i = 0; i < length; ++i) line += alphabet[random() % (sizeof alphabet - 1)];
    return line;
}

TEST(PackSpaces, PacksAsTheCopyingPackDid) {
    std::mt19937 random(4);
    for (int i = 0; i < 100000; ++i) {
        const std::string line = RandomLine(random, 254);
        char ours[kLineSize];
        char theirs[kLineSize];
        std::strcpy(ours, line.c_str());
        std::strcpy(theirs, line.c_str());
        PackSpaces(ours);
        PackSpacesByCopy(theirs);
        ASSERT_STREQ(ours, theirs) << line;
    }
}

TEST(StrLower, LowersAsAByteByByteLoopDoes) {
    std::mt19937 random(6);
    for (int i = 0; i < 100000; ++i) {
        const std::string line = RandomLine(random, 254);
        std::string ours = line;
        std::string theirs = line;
        StrLower(&ours[0]);
        StrLowerByteByByte(&theirs[0]);
        ASSERT_EQ(ours, theirs) << line;
    }
}

TEST(HasText, AgreesWithFindText) {
    const char* const keys[] = {"a", "az", "#", ",", "zz", "@[", "\x80", ""};
    std::mt19937 random(8);
    for (int i = 0; i < 100000; ++i) {
        const std::string line = RandomLine(random, 12);
        for (const char* key : keys) {
            ASSERT_EQ(HasText(line.c_str(), key), FindText(line.c_str(), key) >= 0) << line << " / " << key;
            ASSERT_EQ(HasTextAfterStart(line.c_str(), key), FindText(line.c_str(), key) > 0) << line << " / " << key;
        }
        ASSERT_EQ(IsCommentLine(line.c_str()), FindText(line.c_str(), "#") > 0) << line;
    }
}

}  // namespace
