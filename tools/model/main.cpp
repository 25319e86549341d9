// quibo-model convert IN OUT: makes a modeller's model (VRML 1.0, or OBJ
// with its MTL) into a model file the game reads, with its textures as
// 24-bit BMP files beside it.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "files/files.h"
#include "tools/model/convert.h"
#include "tools/model/model_write.h"

namespace {

const char kUsage[] =
    "usage: quibo-model convert IN OUT\n"
    "  IN: a VRML 1.0 file (.wrl) or a Wavefront OBJ file (.obj, with its MTL)\n"
    "  OUT: the game's model file to write (robot.wrl, score.wrl); its textures\n"
    "       are written beside it as 24-bit BMP files\n";

// Returns 1, the exit status of a failed conversion, so that callers can report and leave in one
// statement.
int Fail(const ConvError& e) {
    if (e.line > 0) {
        std::fprintf(stderr, "quibo-model: %s:%u: %s\n", e.file.c_str(), e.line, e.reason.c_str());
    } else {
        std::fprintf(stderr, "quibo-model: %s: %s\n", e.file.c_str(), e.reason.c_str());
    }
    return 1;
}

int Fail(const std::string& file, const std::string& reason) {
    ConvError e;
    e.file = file;
    e.reason = reason;
    return Fail(e);
}

// A regular file's bytes, up to the input limit.
int ReadBytes(const std::string& path, std::vector<unsigned char>* bytes, ConvError* error) {
    // Set before anything can fail, so that each reason below is reported against this path.
    error->file = path;
    uint64_t size = 0;
    FILE* f = OpenRegularFile(path.c_str(), false, &size);
    if (!f) {
        error->reason = std::string("cannot open it (") + (errno ? std::strerror(errno) : "not a regular file") + ")";
        return 0;
    }
    // Tested before the resize, so a huge file costs no memory.
    if (size > kConvMaxInputBytes) {
        std::fclose(f);
        error->reason = "larger than " + std::to_string(kConvMaxInputBytes >> 20) + " MB";
        return 0;
    }
    bytes->resize(size_t(size));
    // An empty file skips the read, since data() of an empty vector may be null.
    const size_t got = size ? std::fread(bytes->data(), 1, bytes->size(), f) : 0;
    // One read past the expected end notices a file that grew since its size was taken; a short
    // count notices one that shrank.
    const bool extra = std::fgetc(f) != EOF;
    std::fclose(f);
    if (got != bytes->size() || extra) {
        error->reason = "it changed while it was read";
        return 0;
    }
    return 1;
}

int ReadText(const std::string& path, std::string* text, ConvError* error) {
    std::vector<unsigned char> bytes;
    if (!ReadBytes(path, &bytes, error)) return 0;
    text->assign(bytes.begin(), bytes.end());
    return 1;
}

// Device and inode name the file itself, so an input is recognised under another spelling of its
// path or through a hard link.
struct FileId {
    dev_t device;
    ino_t inode;
};

// Filled by NoteInput as the model, its MTL files and its textures are read, and searched by
// MayWrite. An input has to be noted before the first MayWrite, or an output could replace it.
std::vector<FileId> inputs;

void NoteInput(const std::string& path) {
    struct stat s;
    // stat follows a symbolic link, so the file that is really read gets noted. A path that cannot
    // be found adds nothing; reading it reports the error.
    if (stat(path.c_str(), &s) == 0) inputs.push_back({s.st_dev, s.st_ino});
}

// Whether OUT may be written: it does not exist, or it is a file the
// converter wrote and none of the inputs. The reason when not.
bool MayWrite(const std::string& path, bool model, std::string* reason) {
    struct stat s;
    // lstat looks at the name itself: a symbolic link at OUT is not a regular file and is refused
    // below, even if it points nowhere. Only a missing name counts as free.
    if (lstat(path.c_str(), &s) != 0) return errno == ENOENT;
    for (const FileId& id : inputs) {
        if (id.device == s.st_dev && id.inode == s.st_ino) {
            *reason = "it is an input of this conversion; the converter never writes over its input";
            return false;
        }
    }
    ConvError ignored;
    bool ours = false;
    if (S_ISREG(s.st_mode)) {
        std::vector<unsigned char> bytes;
        // A file that cannot be read leaves ours false, so in doubt nothing is replaced.
        if (ReadBytes(path, &bytes, &ignored)) {
            ours = model ? ConverterWroteModel(std::string(bytes.begin(), bytes.end())) : ConverterWroteBmp(bytes);
        }
    }
    if (!ours) *reason = "it is there already and quibo-model did not write it; move it away or name another file";
    return ours;
}

// Writes through a file beside it that takes its place in one step.
int WriteFile(const std::string& path, const void* data, size_t size) {
    // Returns 0 when written and 1 after reporting, the other way round from the Read functions.
    // The part file lies in the same folder because rename cannot move a file between file
    // systems.
    const std::string part = path + ".part";
    // The x makes the open fail if the part file exists, so one left by another run is neither
    // overwritten nor removed.
    FILE* f = std::fopen(part.c_str(), "wbx");
    if (!f) return Fail(part, std::string("cannot make it (") + std::strerror(errno) + ")");
    const bool written = std::fwrite(data, 1, size, f) == size;
    // fclose comes first and is always run: it flushes the buffer, so a full disk may show only
    // here. rename is reached only when all bytes are out, and until then the old file at path
    // stays whole.
    if (std::fclose(f) != 0 || !written || std::rename(part.c_str(), path.c_str()) != 0) {
        // Kept before remove, which may set errno itself.
        const int e = errno;
        std::remove(part.c_str());
        return Fail(path, std::string("cannot write it (") + std::strerror(e) + ")");
    }
    return 0;
}

// A name of letters, digits, "-" and "_", lower-case as the game reads
// texture names, holding none of the words the game's reader searches its
// lines for (a file name's line holding one would be taken for that line);
// fallback where it would.
std::string PlainName(const std::string& text, const char* fallback) {
    std::string name;
    for (const char c : text) {
        const char lower = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
        const bool plain = (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9') || lower == '-' || lower == '_';
        // Works byte by byte and keeps the first 40: "Eye Left.1" becomes "eye_left_1", and a
        // letter outside ASCII gives one "_" for each of its bytes.
        if (name.size() < 40) name += plain ? lower : '_';
    }
    static const char* const kKeywords[] = {"indexedfaceset", "coordinate3", "texture2", "material", "diffusecolor",
                                            "transparency", "coordindex", "vertexordering", "clockwise", "point",
                                            "normal", "vector", "filename"};
    // Matches anywhere in the name, so "waypoint" falls back because it contains "point".
    for (const char* keyword : kKeywords) {
        if (name.find(keyword) != std::string::npos) return fallback;
    }
    return name.empty() ? fallback : name;
}

// The file name of a texture: the model file's name, then the image's.
std::string TextureName(const std::string& source, const std::string& stem) {
    // With OUT robot.wrl, "maps/Eye Left.png" gives "robot-eye_left"; the caller adds ".bmp".
    // Where there is no dot, rfind gives npos and substr keeps the whole name.
    std::string base = source.substr(source.rfind('/') == std::string::npos ? 0 : source.rfind('/') + 1);
    return stem + "-" + PlainName(base.substr(0, base.rfind('.')), "image");
}

// Reads the model, decodes its textures, checks all outputs, and only then writes. Failures up to
// the checks therefore leave the output folder as it was. Returns the exit status.
int Convert(const std::string& in, const std::string& out) {
    ConvError error;
    std::string text;
    if (!ReadText(in, &text, &error)) return Fail(error);
    NoteInput(in);
    ConvModel model;
    // Position 7 is the last accepted, which leaves room for a byte order mark before the header;
    // npos is far above 8, so a text without it gives false.
    const bool vrml = text.find("#VRML") < 8;
    const bool obj = in.size() >= 4 && (in.compare(in.size() - 4, 4, ".obj") == 0 || in.compare(in.size() - 4, 4, ".OBJ") == 0);
    // Captures nothing, so it converts to the plain function pointer ReadObj takes. It is the one
    // place where MTL files get noted as inputs.
    const auto readMtl = [](const std::string& path, std::string* mtl, ConvError* e) {
        NoteInput(path);
        return ReadText(path, mtl, e);
    };
    // The VRML header wins over the file's ending, and a file with neither mark goes to the VRML
    // reader too.
    if (vrml || !obj) {
        if (!ReadVrml1(in, text, &model, &error)) return Fail(error);
    } else if (!ReadObj(in, text, readMtl, &model, &error)) {
        return Fail(error);
    }
    if (model.triangles == 0) return Fail(in, "no face in it: the game draws faces only");
    // A number too large for a float has become infinity by now; it is caught before any output is
    // touched.
    for (const float v : model.positions) {
        if (!std::isfinite(v)) return Fail(in, "a point too far out for the game's numbers");
    }
    // The textures: decoded, named after the model file and their source.
    const size_t slash = out.rfind('/');
    // Keeps the trailing slash, so folder + name is a path as it stands; empty means the current
    // folder.
    const std::string folder = slash == std::string::npos ? "" : out.substr(0, slash + 1);
    const std::string outName = out.substr(folder.size());
    const std::string stem = PlainName(outName.substr(0, outName.rfind('.')), "model");
    // names and images run parallel to model.textures: entry i of each belongs to texture i, which
    // is how ModelText and the writing loop match them.
    std::vector<std::string> names;
    std::vector<ConvImage> images;
    std::map<std::string, int> used;
    for (const ConvTexture& texture : model.textures) {
        ConvImage image;
        std::string source = texture.path;
        if (texture.inlineImage >= 0) {
            // Copied, not moved, since more than one texture may hold the same image index.
            image = model.images[size_t(texture.inlineImage)];
            source = "image";
        } else {
            std::vector<unsigned char> bytes;
            std::string reason;
            // Noted before it is read, so a BMP texture lying beside OUT cannot be replaced by its
            // own conversion.
            NoteInput(texture.path);
            if (!ReadBytes(texture.path, &bytes, &error) || !DecodeImage(bytes, &image, &reason)) {
                ConvError e;
                e.file = in;
                e.line = texture.line;
                // An empty reason means that DecodeImage was not reached, so the cause is in error
                // from ReadBytes. The message points at the model file's line that names the
                // texture.
                e.reason = "its texture " + texture.path + ": " + (reason.empty() ? error.reason : reason);
                return Fail(e);
            }
        }
        std::string name = TextureName(source, stem);
        const int n = ++used[name];
        if (n > 1) name += "-" + std::to_string(n);
        names.push_back(name + ".bmp");
        images.push_back(std::move(image));
    }
    std::string reason;
    // By now the inputs are all noted. The model and each texture are checked before the first
    // write, so a refusal leaves nothing half replaced.
    if (!MayWrite(out, true, &reason)) return Fail(out, reason);
    for (const std::string& name : names) {
        if (!MayWrite(folder + name, false, &reason)) return Fail(folder + name, reason);
    }
    // Built whole in memory, so its size can be refused before the textures are written.
    const std::string written = ModelText(model, names);
    if (written.size() > (uint64_t(256) << 20)) return Fail(out, "it would be larger than the game's 256 MB");
    // Textures go first and the model last: if one fails, the model file at OUT has not changed
    // yet, though textures written before it stay.
    for (size_t i = 0; i < names.size(); ++i) {
        const std::vector<unsigned char> bmp = BmpFile(images[i]);
        if (WriteFile(folder + names[i], bmp.data(), bmp.size())) return 1;
    }
    if (WriteFile(out, written.data(), written.size())) return 1;
    size_t faceSets = 0;
    // Parts that got no triangles are left out of the count.
    for (const ConvPart& part : model.parts) faceSets += !part.corners.empty();
    std::printf("%s: %zu points, %llu triangle%s in %zu face set%s, %zu texture%s\n", out.c_str(),
                model.positions.size() / 3, static_cast<unsigned long long>(model.triangles),
                model.triangles == 1 ? "" : "s", faceSets, faceSets == 1 ? "" : "s", names.size(),
                names.size() == 1 ? "" : "s");
    for (const std::string& name : names) std::printf("  %s%s\n", folder.c_str(), name.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // A wrong call prints the usage to stderr and exits with 2, apart from the 1 of a failed
    // conversion; help asked for goes to stdout with 0.
    if (argc != 4 || std::strcmp(argv[1], "convert") != 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    return Convert(argv[2], argv[3]);
}
