/*
 * Pins down the text helpers that take a VRML file apart line by line. The string helpers run
 * through tables in which a row stands for one edge case. The stream helpers read temporary files
 * and show that a single read lower-cases its line, passes over comments and stops at a length
 * limit, so keywords are searched in lower case.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "vrml/text_scan.h"

namespace {

struct FindCase {
    const char* line;
    const char* text;
    int expected;
};

TEST(FindText, GivesTheLastOccurrence) {
    // Offsets are zero-based and matches may overlap: "aa" in "aaa" gives 1. A match inside a
    // longer word counts, case matters, and an empty search text is reported as absent.
    const FindCase cases[] = {
        {"abcabc", "bc", 4},
        {"aaa", "aa", 1},
        {"coordindex [\n", "point", -1},
        {"-1]", "]", 2},
        {"#vrml v1.0 ascii\n", "#", 0},
        {"texturecoordindex [\n", "coordindex", 7},
        {"ab", "abc", -1},
        {"abc", "", -1},
        {"", "a", -1},
        {"DiffuseColor", "diffusecolor", -1},
    };
    for (const FindCase& c : cases) {
        EXPECT_EQ(FindText(c.line, c.text), c.expected) << c.line << " / " << c.text;
    }
}

TEST(CountChar, CountsEveryOccurrence) {
    EXPECT_EQ(CountChar("0, 1, 2, -1,", ','), 4);
    EXPECT_EQ(CountChar("0, 1, 2, -1,", '-'), 1);
    EXPECT_EQ(CountChar("", ','), 0);
    EXPECT_EQ(CountChar("-1-2-3", '-'), 3);
}

TEST(StrLower, LowersOnlyAsciiCapitals) {
    // @ and [ border the capitals in ASCII, ` and { the small letters, so a range one too wide
    // would change them.
    char line[] = "DiffuseColor AZ@[`{09,.\x80\xC4\xFF";
    StrLower(line);
    EXPECT_STREQ(line, "diffusecolor az@[`{09,.\x80\xC4\xFF");
}

struct TextCase {
    const char* input;
    const char* expected;
};

TEST(PackSpaces, SqueezesBlanksAndTabs) {
    // Blanks vanish at the start, at the very end and around a comma; any other run becomes one
    // space. A newline is not the end, so "a \n" keeps its blank.
    const TextCase cases[] = {
        {"    \n", "\n"},
        {"a , b", "a,b"},
        {"a \n", "a \n"},
        {"  1.0\t 2.0  3.0 ,\n", "1.0 2.0 3.0,\n"},
        {"0, 1, 2, -1,", "0,1,2,-1,"},
        {"\t\tx\t ", "x"},
        {"a ,  , b", "a,,b"},
        {"0, 1, 2, -1 ]", "0,1,2,-1 ]"},
        {"", ""},
        {"\xC4 \xC5", "\xC4 \xC5"},
    };
    for (const TextCase& c : cases) {
        char line[kLineSize];
        std::strcpy(line, c.input);
        PackSpaces(line);
        EXPECT_STREQ(line, c.expected) << '"' << c.input << '"';
    }
}

TEST(PackSpaces, KeepsALineOfFullLength) {
    std::string full(254, 'x');
    full[100] = ' ';
    char line[kLineSize];
    std::strcpy(line, full.c_str());
    PackSpaces(line);
    EXPECT_STREQ(line, full.c_str());
}

TEST(GetQuoted, CopiesBetweenTheFirstTwoQuotes) {
    const TextCase cases[] = {
        {"filename \"robot.bmp\"\n", "robot.bmp"},
        {"filename robot.bmp\n", ""},
        {"filename \"\"\n", ""},
        {"filename \"open\n", "open\n"},
        {"\"a\" \"b\"", "a"},
    };
    for (const TextCase& c : cases) {
        // The old content shows that a line without quotes still clears the output.
        char out[256] = "stale";
        GetQuoted(c.input, out);
        EXPECT_STREQ(out, c.expected) << c.input;
    }
}

// A stream over the given text, as the reader's files are.
FILE* StreamOf(const std::string& text) {
    FILE* stream = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), stream);
    // A stream open for update needs a reposition between writing and reading.
    std::rewind(stream);
    return stream;
}

TEST(ReadLine, CutsALongLineIntoTwoReads) {
    // Of these 300 characters the first read takes 254, the second the remaining 45 letters and
    // the newline.
    const std::string longLine = std::string(299, 'A') + "\n";
    FILE* stream = StreamOf(longLine);
    char buffer[kLineSize];
    ASSERT_EQ(ReadLine(buffer, stream), 1);
    EXPECT_EQ(std::string(buffer), std::string(254, 'a'));
    ASSERT_EQ(ReadLine(buffer, stream), 1);
    EXPECT_EQ(std::string(buffer), std::string(45, 'a') + "\n");
    EXPECT_EQ(ReadLine(buffer, stream), 0);
    std::fclose(stream);
}

TEST(ReadLine, KeepsAHeaderAndSkipsComments) {
    // The header survives its #, but the Coordinate3 line is dropped whole, including the text
    // before its comment.
    FILE* stream = StreamOf(
        "#VRML V1.0 ascii\n"
        "Coordinate3 { # the pool\n"
        "   # indented comment\n"
        "#one#two\n"
        "Point [\n");
    char buffer[kLineSize];
    ASSERT_EQ(ReadLine(buffer, stream), 1);
    EXPECT_STREQ(buffer, "#vrml v1.0 ascii\n");
    ASSERT_EQ(ReadLine(buffer, stream), 1);
    EXPECT_STREQ(buffer, "point [\n");
    std::fclose(stream);
}

TEST(ReadLine, ReadsALastLineWithoutNewlineThenReportsTheEnd) {
    FILE* stream = StreamOf("A\nLast ]");
    char buffer[kLineSize];
    ASSERT_EQ(ReadLine(buffer, stream), 1);
    ASSERT_EQ(ReadLine(buffer, stream), 1);
    EXPECT_STREQ(buffer, "last ]");
    EXPECT_EQ(ReadLine(buffer, stream), 0);
    // The buffer keeps the last line at the end, so only the return value tells.
    EXPECT_STREQ(buffer, "last ]");
    EXPECT_EQ(ReadLine(buffer, stream), 0);
    std::fclose(stream);
}

TEST(ReadLine, EndsOnATrailingComment) {
    FILE* stream = StreamOf("x # COMMENT\n");
    char buffer[kLineSize] = "before";
    EXPECT_EQ(ReadLine(buffer, stream), 0);
    std::fclose(stream);
}

TEST(SeekText, StopsOnTheKeywordLineOrAtTheEnd) {
    FILE* stream = StreamOf("a\nNormal {\nb\n");
    char buffer[kLineSize];
    ASSERT_EQ(SeekText(buffer, stream, "normal"), 1);
    EXPECT_STREQ(buffer, "normal {\n");
    // The search resumes behind the matched line, so the same keyword is not found again.
    EXPECT_EQ(SeekText(buffer, stream, "normal"), 0);
    std::fclose(stream);
}

}  // namespace
