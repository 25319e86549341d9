#include "vrml/text_stream.h"

#include <cstdlib>
#include <cstring>

#include "vrml/text_scan.h"

namespace {

// StrLower over the text; bytes behind a zero byte of a line are lowered too,
// which no string operation on the line can see. Says whether the text holds
// a byte the walk stops at ('"', '#', '[', ']', '{', '}'), found in the same
// loop so that it stays one the compiler can widen.
bool LowerText(char* text, size_t size) {
    unsigned char special = 0;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        text[i] = static_cast<char>(static_cast<unsigned>(c - 'A') < 26u ? c + 32 : c);
        // '"' and '#' differ in their lowest bit, '[' and '{', ']' and '}' in 0x20.
        const unsigned char folded = static_cast<unsigned char>(c | 0x20);
        special |= static_cast<unsigned char>((c | 1) == '#') | static_cast<unsigned char>(folded == '{') |
                   static_cast<unsigned char>(folded == '}');
    }
    return special != 0;
}

// Whether some "#" of [from, end) does not begin a line of the text.
bool FindsCommentMark(const char* text, const char* from, const char* end) {
    for (const char* p = from; (p = static_cast<const char*>(std::memchr(p, '#', end - p))); ++p) {
        if (p != text && p[-1] != '\n') return true;
    }
    return false;
}

// The bytes the walk of the text stops at; every other byte passes at once.
struct SpecialBytes {
    bool table[256] = {};
    constexpr SpecialBytes() {
        const char special[] = "#\"{}[]";
        for (const char* c = special; *c != '\0'; ++c) table[static_cast<unsigned char>(*c)] = true;
    }
};
constexpr SpecialBytes kSpecial;

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The node's kind from the word in front of its "{" (blanks and line ends
// between them passed over), in the lowered text before brace.
void CountNode(const char* text, const char* brace, TextStream* stream) {
    const char* end = brace;
    while (end > text && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r')) --end;
    const char* start = end;
    while (start > text && end - start < 20 && IsNameChar(start[-1])) --start;
    if (start > text && IsNameChar(start[-1])) return;
    const size_t length = static_cast<size_t>(end - start);
    const auto is = [&](const char* name) { return std::strlen(name) == length && std::memcmp(start, name, length) == 0; };
    if (is("indexedfaceset")) {
        ++stream->faceSetNodes;
    } else if (is("cube") || is("sphere") || is("cylinder") || is("cone")) {
        ++stream->primitiveNodes;
    } else if (is("transform") || is("translation") || is("rotation") || is("scale") || is("matrixtransform")) {
        ++stream->transformNodes;
    }
}

// What the walk of the text carries from one read to the next: the nodes and
// lists still open, and whether it stands in a comment or a quoted name.
// Unmatched closes count for nothing.
struct OpenState {
    uint64_t nodes = 0;
    uint64_t lists = 0;
    bool comment = false;
    bool quoted = false;
};

// Walks [from, end) of the lowered text: comments, quoted names, braces,
// brackets and the kinds of the nodes opened.
void WalkText(const char* text, const char* from, const char* end, OpenState* state, TextStream* stream) {
    const char* p = from;
    while (p < end) {
        if (state->comment || state->quoted) {
            const char* stop = static_cast<const char*>(std::memchr(p, state->comment ? '\n' : '"', end - p));
            if (!stop) return;
            state->comment = state->quoted = false;
            p = stop + 1;
            continue;
        }
        while (p < end && !kSpecial.table[static_cast<unsigned char>(*p)]) ++p;
        if (p == end) return;
        switch (*p) {
            case '#':
                state->comment = true;
                break;
            case '"': state->quoted = true; break;
            case '{':
                ++state->nodes;
                CountNode(text, p, stream);
                break;
            case '}': state->nodes -= state->nodes > 0; break;
            case '[': ++state->lists; break;
            default: state->lists -= state->lists > 0; break;
        }
        ++p;
    }
}

// Lowers [from, end) a block at a time and walks the blocks that hold a byte
// the walk stops at, or that begin inside a comment or a quoted name: most
// blocks of a model hold numbers alone and are lowered only.
void LowerAndWalk(char* text, char* from, char* end, OpenState* state, TextStream* stream) {
    constexpr size_t kBlock = 64;
    for (char* block = from; block < end;) {
        char* blockEnd = static_cast<size_t>(end - block) < kBlock ? end : block + kBlock;
        const bool special = LowerText(block, static_cast<size_t>(blockEnd - block));
        if (special || state->comment || state->quoted) WalkText(text, block, blockEnd, state, stream);
        block = blockEnd;
    }
}

// The first occurrence of key in [from, end), or null.
const char* Search(const char* from, const char* end, const char* key, size_t keyLength) {
    while (static_cast<size_t>(end - from) >= keyLength) {
        const char* p = static_cast<const char*>(std::memchr(from, key[0], end - from - keyLength + 1));
        if (!p) return nullptr;
        if (std::memcmp(p + 1, key + 1, keyLength - 1) == 0) return p;
        from = p + 1;
    }
    return nullptr;
}

}  // namespace

TextStreamRead ReadTextStream(FILE* stream, TextStream* text) {
    std::rewind(stream);
    *text = TextStream{};
    text->mayHoldComments = false;
    size_t capacity = 1 << 16;
    text->text = static_cast<char*>(std::malloc(capacity));
    if (!text->text) return TextStreamRead::NoMemory;
    // Read a piece at a time and walked while it is still in the cache.
    constexpr size_t kPiece = size_t(1) << 18;
    OpenState state;
    for (;;) {
        if (text->size == capacity) {
            if (capacity == kModelSizeLimit) {
                // Full at the limit: one byte more and it is no model of ours.
                if (std::fgetc(stream) != EOF) {
                    FreeTextStream(text);
                    return TextStreamRead::TooLarge;
                }
                break;
            }
            capacity = capacity * 2 < kModelSizeLimit ? capacity * 2 : kModelSizeLimit;
            char* grown = static_cast<char*>(std::realloc(text->text, capacity));
            if (!grown) {
                FreeTextStream(text);
                return TextStreamRead::NoMemory;
            }
            text->text = grown;
        }
        const size_t wanted = capacity - text->size < kPiece ? capacity - text->size : kPiece;
        char* piece = text->text + text->size;
        const size_t got = std::fread(piece, 1, wanted, stream);
        LowerAndWalk(text->text, piece, piece + got, &state, text);
        if (!text->mayHoldComments) text->mayHoldComments = FindsCommentMark(text->text, piece, piece + got);
        text->size += got;
        if (got < wanted) break;
    }
    // A list lies inside a node but at a file's top; the node is named.
    text->cut = state.nodes > 0 ? VRMLCut::InNode : state.lists > 0 ? VRMLCut::InList : VRMLCut::NotCut;
    return TextStreamRead::Whole;
}

void FreeTextStream(TextStream* text) {
    std::free(text->text);
    *text = TextStream{};
}

// The rule of fgets with a 255-byte buffer: through the first newline, at
// most 254 characters, then the zero byte; nothing at the end of the text.
// The line comes lower-case, as the whole text was lowered when it was read.
int GetLine(char* buffer, TextStream* text) {
    const size_t left = text->size - text->position;
    if (left == 0) return 0;
    const char* start = text->text + text->position;
    size_t length = left < kLineSize - 1 ? left : kLineSize - 1;
    if (const void* newline = std::memchr(start, '\n', length)) {
        length = static_cast<size_t>(static_cast<const char*>(newline) - start) + 1;
    }
    std::memcpy(buffer, start, length);
    buffer[length] = '\0';
    text->position += length;
    return 1;
}

bool MayHoldComments(const TextStream* text) {
    return text->mayHoldComments;
}

// Lines run from the stream's position to a newline or 254 characters on, so
// the line that holds an occurrence starts at the last newline in front of
// it (or the position) plus a whole number of 254-character cuts. That line
// is the one ReadLine would stop on if the key lies wholly inside it, before
// any zero byte, and the line is not a comment. A line that fails for one
// occurrence fails for every later one in it, so the search goes on behind
// the line; the newline in front is carried along rather than looked for
// backwards, which would make a long line cost its length per occurrence.
int SeekText(char* buffer, TextStream* text, const char* key) {
    const size_t keyLength = std::strlen(key);
    const char* const end = text->text + text->size;
    const char* lineStart = text->text + text->position;
    const char* scanned = lineStart;
    const char* found = keyLength == 0 ? nullptr : Search(lineStart, end, key, keyLength);
    while (found) {
        while (const void* newline = std::memchr(scanned, '\n', static_cast<size_t>(found - scanned))) {
            scanned = static_cast<const char*>(newline) + 1;
            lineStart = scanned;
        }
        scanned = found;
        const char* start = lineStart + (found - lineStart) / (kLineSize - 1) * (kLineSize - 1);
        const size_t left = static_cast<size_t>(end - start);
        size_t length = left < kLineSize - 1 ? left : kLineSize - 1;
        if (const void* newline = std::memchr(start, '\n', length)) {
            length = static_cast<size_t>(static_cast<const char*>(newline) - start) + 1;
        }
        const bool inLine = found + keyLength <= start + length && !std::memchr(start, '\0', found - start);
        if (inLine) {
            std::memcpy(buffer, start, length);
            buffer[length] = '\0';
            if (!MayHoldComments(text) || !IsCommentLine(buffer)) {
                text->position = static_cast<size_t>(start + length - text->text);
                return 1;
            }
        }
        found = Search(start + length, end, key, keyLength);
    }
    // No line holds it: read to the end as the line by line search does, which
    // leaves the text's last line in buffer.
    while (ReadLine(buffer, text)) {
    }
    return 0;
}
