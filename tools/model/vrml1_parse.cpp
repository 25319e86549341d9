/*
 * Parses VRML 1.0 text into a V1File tree by recursive descent. Lexer cuts the text into tokens;
 * Parser holds one current token and works through Child, Node and Value, with Node calling Child
 * again for nested nodes. On success each of them leaves the lexer on the first token after what
 * it read, and the next step relies on that. Nodes are owned by the file's list and linked by
 * plain pointers, so USE can place one node under several parents. Failures return 0 with line and
 * reason in error.
 */
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "tools/model/vrml1.h"

// The whole VRML 1.0 grammar as far as a converter needs it: nodes and
// fields anywhere on a line, DEF and USE, comments, quoted strings over
// several lines, bit masks in parentheses; commas are white space. A field
// is read without knowing its type: a list in brackets, a run of numbers,
// a mask or one word or string.

namespace {

// End stands for the end of the text and also for an unclosed string; Lexer's bad tells the two
// apart.
enum class Tok { Word, String, Open, Close, ListOpen, ListClose, MaskOpen, MaskClose, Bar, End };

// kind, word and tokenLine describe the current token, while at and line give the place after it.
// The text is held by reference and must outlive the lexer.
struct Lexer {
    const std::string& text;
    size_t at = 0;
    uint32_t line = 1;
    Tok kind = Tok::End;
    std::string word;  // a word's or a string's text
    // The line the token starts on; line may be further on after a string of several lines.
    uint32_t tokenLine = 1;
    bool bad = false;
    std::string why;

    explicit Lexer(const std::string& t) : text(t) {}

    void SkipSpace() {
        while (at < text.size()) {
            const char c = text[at];
            if (c == '\n') {
                ++line;
                ++at;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == ',' || c == '\f' || c == '\v') {
                ++at;
            } else if (c == '#') {
                while (at < text.size() && text[at] != '\n') ++at;
            } else {
                return;
            }
        }
    }

    // The characters that end a bare word. Next() has to skip or handle each of them at the start
    // of a token, or it would return a word of no length and at would stand still.
    static bool Special(char c) {
        return c == '{' || c == '}' || c == '[' || c == ']' || c == '(' || c == ')' || c == '|' || c == '"' ||
               c == '#' || c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    }

    void Next() {
        SkipSpace();
        tokenLine = line;
        word.clear();
        if (at >= text.size()) {
            kind = Tok::End;
            return;
        }
        const char c = text[at];
        const struct {
            char c;
            Tok kind;
        } singles[] = {{'{', Tok::Open},       {'}', Tok::Close},     {'[', Tok::ListOpen}, {']', Tok::ListClose},
                       {'(', Tok::MaskOpen}, {')', Tok::MaskClose}, {'|', Tok::Bar}};
        for (const auto& s : singles) {
            if (c == s.c) {
                kind = s.kind;
                ++at;
                return;
            }
        }
        if (c == '"') {
            ++at;
            while (at < text.size() && text[at] != '"') {
                // The backslash is dropped and the character after it kept, so \" puts a quote
                // into the string without closing it.
                if (text[at] == '\\' && at + 1 < text.size()) ++at;
                if (text[at] == '\n') ++line;
                word += text[at++];
            }
            if (at >= text.size()) {
                // Given out as End so that loops waiting for a closing token stop; Fail then puts
                // why in place of their own message.
                bad = true;
                why = "a string that is never closed";
                kind = Tok::End;
                return;
            }
            ++at;
            kind = Tok::String;
            return;
        }
        const size_t start = at;
        while (at < text.size() && !Special(text[at])) ++at;
        word.assign(text, start, at - start);
        kind = Tok::Word;
    }
};

// A number as the format writes them: decimal, or hexadecimal (an image's
// pixels); false for a word.
bool Number(const std::string& word, double* value) {
    // The first character decides, so inf and nan, which strtod would accept, stay words. 0xFF8000
    // gives 16744448, while 1.5x is a word because strtod stops before the x.
    const char c = word[0];
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.')) return false;
    const char* start = word.c_str();
    char* end = nullptr;
    errno = 0;
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    *value = hex ? double(std::strtoull(start, &end, 16)) : std::strtod(start, &end);
    return end == start + word.size() && std::isfinite(*value);
}

struct Parser {
    Lexer lex;
    V1File* file;
    ConvError* error;
    // The latest node of each DEF name. A second DEF of a name replaces the entry, while a USE
    // read earlier keeps the node it found.
    std::unordered_map<std::string, const V1Node*> names;
    // Counted over the whole file, not for each node.
    uint64_t fields = 0;

    Parser(const std::string& text, V1File* f, ConvError* e) : lex(text), file(f), error(e) {}

    int Fail(const std::string& why) {
        // Takes the line of the current token, so it has to be called before the lexer moves on.
        error->line = lex.tokenLine;
        error->reason = lex.bad ? lex.why : why;
        return 0;
    }

    // One field's value after its name.
    int Value(V1Field* field) {
        lex.Next();
        double number;
        // Numbers and words of a list go to separate vectors, each in its own order; how they were
        // mixed is not kept.
        if (lex.kind == Tok::ListOpen) {
            for (lex.Next(); lex.kind != Tok::ListClose; lex.Next()) {
                if (lex.kind == Tok::End) return Fail("a list that is never closed (no \"]\")");
                if (lex.kind == Tok::Word && Number(lex.word, &number)) {
                    field->numbers.push_back(number);
                } else if (lex.kind == Tok::Word || lex.kind == Tok::String) {
                    field->words.push_back(lex.word);
                } else {
                    return Fail("\"" + std::string(1, lex.text[lex.at - 1]) + "\" inside the list of field " + field->name);
                }
            }
            lex.Next();
            return 1;
        }
        // (SIDES | TOP) gives the words SIDES and TOP; the bars are only skipped.
        if (lex.kind == Tok::MaskOpen) {
            for (lex.Next(); lex.kind != Tok::MaskClose; lex.Next()) {
                if (lex.kind == Tok::Word) {
                    field->words.push_back(lex.word);
                } else if (lex.kind != Tok::Bar) {
                    return Fail("a bit mask of field " + field->name + " that is never closed (no \")\")");
                }
            }
            lex.Next();
            return 1;
        }
        if (lex.kind == Tok::String || (lex.kind == Tok::Word && !Number(lex.word, &number))) {
            field->words.push_back(lex.word);
            lex.Next();
            return 1;
        }
        if (lex.kind != Tok::Word) return Fail("no value for field " + field->name);
        // The run ends at the first token that is not a number: "translation 1 2 3 rotation" gives
        // 1, 2, 3 and leaves rotation as the current token, where Node looks for its next field.
        while (lex.kind == Tok::Word && Number(lex.word, &number)) {
            field->numbers.push_back(number);
            lex.Next();
        }
        return 1;
    }

    // A node from its type word (DEF and its name already taken) through its "}".
    int Node(const std::string type, int depth, const V1Node** out) {
        // Node and Child call each other once per level, so this limit also bounds the stack they
        // use.
        if (depth > kConvMaxDepth) return Fail("nodes nested deeper than " + std::to_string(kConvMaxDepth));
        // A node enters the list only when it is closed, so the ones still open around this one
        // are not in the count.
        if (file->nodes.size() >= kConvMaxNodes) return Fail("more than " + std::to_string(kConvMaxNodes) + " nodes");
        auto node = std::make_unique<V1Node>();
        // type is a copy because Child passes lex.word, which the next call of Next() overwrites.
        node->type = type;
        node->line = lex.tokenLine;
        lex.Next();
        if (lex.kind != Tok::Open) return Fail("no \"{\" after the node type " + type);
        lex.Next();
        while (lex.kind != Tok::Close) {
            if (lex.kind == Tok::End) return Fail("the node " + type + " of line " + std::to_string(node->line) + " is never closed (no \"}\")");
            if (lex.kind != Tok::Word) return Fail("a field or node expected in " + type);
            const V1Node* child = nullptr;
            // Looking one token ahead overwrites the lexer's state, so its place and the word are
            // saved and put back. Child and Value both start with the word as the current token,
            // and if line were not put back, line breaks crossed here would be counted twice.
            const size_t mark = lex.at;
            const uint32_t markLine = lex.line;
            const std::string word = lex.word;
            const uint32_t wordLine = lex.tokenLine;
            // A word followed by "{" is a node; DEF and USE begin one.
            lex.Next();
            const bool opens = lex.kind == Tok::Open;
            lex.at = mark;
            lex.line = markLine;
            lex.kind = Tok::Word;
            lex.word = word;
            lex.tokenLine = wordLine;
            if (word == "DEF" || word == "USE" || opens) {
                if (!Child(depth + 1, &child)) return 0;
                // Children and fields are kept in separate lists, each in file order.
                node->children.push_back(child);
                continue;
            }
            if (++fields > kConvMaxFields) return Fail("more than " + std::to_string(kConvMaxFields) + " fields");
            V1Field field;
            field.name = word;
            field.line = wordLine;
            if (!Value(&field)) return 0;
            node->fields.push_back(std::move(field));
        }
        lex.Next();
        *out = node.get();
        // Moving the unique_ptr, or growing the list later, leaves the node itself in place, so
        // the pointers in *out, children and names stay valid. Nested nodes are stored before
        // their parent, since they close first.
        file->nodes.push_back(std::move(node));
        return 1;
    }

    // A node at the lexer's word: DEF NAME TYPE {...}, USE NAME, or TYPE {...}.
    int Child(int depth, const V1Node** out) {
        if (lex.word == "USE") {
            lex.Next();
            if (lex.kind != Tok::Word) return Fail("no name after USE");
            const auto found = names.find(lex.word);
            if (found == names.end()) return Fail("USE " + lex.word + " names no node defined before it");
            *out = found->second;
            lex.Next();
            return 1;
        }
        std::string name;
        bool named = false;
        if (lex.word == "DEF") {
            lex.Next();
            if (lex.kind != Tok::Word) return Fail("no name after DEF");
            name = lex.word;
            named = true;
            lex.Next();
            if (lex.kind != Tok::Word) return Fail("no node type after DEF " + name);
        }
        if (!Node(lex.word, depth, out)) return 0;
        // The name stands for the node from its end on, so no node holds itself.
        if (named) names[name] = *out;
        return 1;
    }
};

}  // namespace

int ParseVrml1(const std::string& text, V1File* file, ConvError* error) {
    size_t start = 0;
    // A UTF-8 byte order mark would otherwise stand before the header and make the test below
    // fail.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    // Without a line break find gives npos, and substr then takes the whole rest.
    const std::string header = text.substr(start, text.find('\n', start) - start);
    error->line = 1;
    if (header.compare(0, 10, "#VRML V1.0") != 0) {
        if (header.compare(0, 10, "#VRML V2.0") == 0) {
            error->reason = "a VRML 2.0 file; the converter reads VRML 1.0 and OBJ: export one of those";
        } else {
            error->reason = "not a VRML 1.0 file (its first line is not \"#VRML V1.0 ascii\")";
        }
        return 0;
    }
    Parser parser(text, file, error);
    // The lexer starts on the header line again: its # makes it a comment, and the line count
    // begins at 1 as it should.
    parser.lex.at = start;
    // There is no step part, as Child already leaves the lexer on the token after the node.
    for (parser.lex.Next(); parser.lex.kind != Tok::End;) {
        if (parser.lex.kind != Tok::Word) return parser.Fail("a node expected");
        const V1Node* node = nullptr;
        if (!parser.Child(0, &node)) return 0;
        file->top.push_back(node);
    }
    // An unclosed string between top nodes also ends the loop as End, and only bad tells it from
    // the real end of the text. Fail puts lex.why in place of the empty reason.
    if (parser.lex.bad) return parser.Fail("");
    return 1;
}
