/*
 * Reads OBJ text line by line into a ConvModel, together with the MTL files it names. Lines yields
 * joined lines, Words splits them, and ReadObj acts on the first word: points go straight to the
 * model, while normals, texture coordinates and polygons wait in local lists until AddShape
 * receives the polygons at the end. Order in the file matters, since indices are resolved against
 * what has been read so far and a material is looked up when it is first used. A failure returns 0
 * with file and reason in error, and the model may by then be partly filled.
 */
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

#include "tools/model/convert.h"

// Wavefront OBJ, as modelling programs export it: v, vt, vn and f lines
// (indices from 1 or, negative, from the end; v, v/vt, v//vn, v/vt/vn),
// usemtl and mtllib, a backslash joining a line to the next; groups,
// smoothing, lines and points are passed over. And its MTL: newmtl, Kd, d,
// Tr and map_Kd.

namespace {

// The lines of a text, backslash continuations joined, with their numbers.
struct Lines {
    // Held by reference, so the text must outlive the reader.
    const std::string& text;
    size_t at = 0;
    uint32_t number = 0;
    uint32_t first = 0;  // the number of the line a joined line began on

    int Next(std::string* line) {
        if (at >= text.size()) return 0;
        line->clear();
        first = number + 1;
        for (;;) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            ++number;
            size_t stop = end;
            // The carriage return goes first, as it would otherwise hide a backslash that stands
            // before it.
            if (stop > at && text[stop - 1] == '\r') --stop;
            const bool joined = stop > at && text[stop - 1] == '\\';
            line->append(text, at, (joined ? stop - 1 : stop) - at);
            // Goes one past text.size() when the last line has no line break, hence the >= tests.
            at = end + 1;
            if (!joined || at >= text.size()) return 1;
        }
    }
};

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // A # starts a comment only at the start of a word, so a name such as wood#2 stays whole.
        if (i >= line.size() || line[i] == '#') break;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool Number(const std::string& word, double* value) {
    char* end = nullptr;
    *value = std::strtod(word.c_str(), &end);
    // The whole word must be used up, so 1.5x fails. strtod also takes inf and nan, which isfinite
    // turns away.
    return !word.empty() && end == word.c_str() + word.size() && std::isfinite(*value);
}

// Numbers from words[1] on: at least min of them, at most max taken.
bool Numbers(const std::vector<std::string>& words, size_t min, size_t max, double* out) {
    if (words.size() < min + 1) return false;
    // Values the line leaves out read as 0: a vt line with the one number 0.5 gives 0.5 and 0.
    // Words past max are not looked at, so a fourth number on a v line is ignored.
    for (size_t i = 0; i < max; ++i) out[i] = 0;
    for (size_t i = 1; i < words.size() && i <= max; ++i) {
        if (!Number(words[i], &out[i - 1])) return false;
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// A file name as an OBJ or MTL line gives it: the rest of the line after the
// options (map_Kd -s 1 1 1 -bm 0.5 file.png), back slashes as folders.
std::string NameAfter(const std::vector<std::string>& words, size_t from) {
    // The i + 1 tests keep the last word from being taken as an option or its value, so a name is
    // left. In "-s 1 1 1 -bm 0.5 file.png", -s goes with its three numbers, then -bm with 0.5, and
    // file.png remains.
    size_t i = from;
    double number;
    // Options come first, each a word of "-" and a letter, then its values.
    while (i + 1 < words.size() && words[i].size() > 1 && words[i][0] == '-' && !Number(words[i], &number)) {
        ++i;
        while (i + 1 < words.size() && (Number(words[i], &number) || words[i] == "on" || words[i] == "off")) ++i;
    }
    std::string name;
    // The words are joined by one space each, so a name with spaces is kept, though a run of them
    // shrinks to one. newmtl and usemtl both pass through here, so a name altered this way still
    // matches.
    for (; i < words.size(); ++i) name += (name.empty() ? "" : " ") + words[i];
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    return name;
}

// An index of an OBJ face corner: from 1, or negative from the end of the
// count so far. -1 for none, -2 for one outside.
int64_t Resolve(const std::string& word, size_t count) {
    // The corner 7//3 leaves such an empty word between its slashes.
    if (word.empty()) return -1;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an old value would look like a
    // failure.
    errno = 0;
    const long long v = std::strtoll(word.c_str(), &end, 10);
    if (end != word.c_str() + word.size() || errno != 0 || v == 0) return -2;
    // With 8 points read, 8 and -1 both give 7. 9 gives 8 and -9 gives -1; both lie outside and
    // become -2.
    const long long index = v > 0 ? v - 1 : (long long)count + v;
    return index >= 0 && index < (long long)count ? index : -2;
}

}  // namespace

// Appends to materials, so several mtllib lines add up in one list. Statements before the first
// newmtl are passed over, and later ones change the last material. error's file and line are set
// ahead of each statement, so the places that fail only add the reason.
int ReadMtl(const std::string& path, const std::string& text, std::vector<ObjMaterial>* materials, ConvError* error) {
    error->file = path;
    Lines lines{text};
    std::string line;
    const std::string folder = FolderOf(path);
    while (lines.Next(&line)) {
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        const std::string& key = words[0];
        error->line = lines.first;
        if (key == "newmtl") {
            if (words.size() < 2) {
                error->reason = "newmtl without a name";
                return 0;
            }
            ObjMaterial m;
            m.name = NameAfter(words, 1);
            materials->push_back(m);
            continue;
        }
        if (materials->empty()) continue;
        ObjMaterial& m = materials->back();
        double v[3];
        if (key == "Kd") {
            if (words.size() >= 2 && words[1] == "spectral") continue;
            // A single number stands for all three: Kd 0.5 gives 0.5, 0.5, 0.5.
            if (words.size() == 2 && Numbers(words, 1, 1, v)) v[1] = v[2] = v[0];
            else if (!Numbers(words, 3, 3, v)) {
                error->reason = "Kd needs three numbers";
                return 0;
            }
            for (int c = 0; c < 3; ++c) m.diffuse[c] = float(v[c]);
        } else if (key == "d" || key == "Tr") {
            // d -halo 0.5 is a dissolve too.
            const std::vector<std::string> rest = words.size() > 2 && words[1] == "-halo"
                                                     ? std::vector<std::string>{words[0], words[2]}
                                                     : words;
            if (!Numbers(rest, 1, 1, v)) {
                error->reason = key + " needs a number";
                return 0;
            }
            // d is opacity and Tr its opposite: d 0.75 and Tr 0.25 both give 0.25. When a material
            // has both, the later line wins.
            m.transparency = float(key == "d" ? 1 - v[0] : v[0]);
        } else if (key == "map_Kd") {
            const std::string name = NameAfter(words, 1);
            if (name.empty()) {
                error->reason = "map_Kd without a file name";
                return 0;
            }
            // A relative name starts from the MTL file's folder, which need not be the OBJ's.
            m.texture = name[0] == '/' ? name : folder + name;
            m.textureLine = lines.first;
        }
    }
    // Clears the line of the last statement, so a success leaves none behind.
    error->line = 0;
    return 1;
}

int ReadObj(const std::string& path, const std::string& text, ReadTextFile readFile, ConvModel* model,
            ConvError* error) {
    error->file = path;
    if (text.size() > kConvMaxInputBytes) {
        error->reason = "larger than " + std::to_string(kConvMaxInputBytes >> 20) + " MB";
        return 0;
    }
    Lines lines{text};
    std::string line;
    std::vector<ObjMaterial> materials;
    std::vector<std::array<float, 3>> normals;
    std::vector<std::array<float, 2>> uvs;
    std::vector<ConvPolygon> polygons;
    std::map<std::string, int> parts;  // material name -> part
    std::map<std::string, int> textures;
    int part = -1;
    const std::string folder = FolderOf(path);
    // Reports the line where a joined line began and gives 0, so a caller can return its result
    // directly.
    const auto Fail = [&](const std::string& why) {
        error->file = path;
        error->line = lines.first;
        error->reason = why;
        return 0;
    };
    // Gives the part of a material name, made on first use from the materials read by then. An
    // mtllib line that comes later does not change a part already made, so it has to stand before
    // the usemtl that needs it. A name without a material still gets a part, with ConvPart's
    // defaults.
    const auto PartFor = [&](const std::string& name) {
        const auto found = parts.find(name);
        if (found != parts.end()) return found->second;
        ConvPart p;
        for (const ObjMaterial& m : materials) {
            if (m.name != name) continue;
            for (int c = 0; c < 3; ++c) p.diffuse[c] = m.diffuse[c];
            p.transparency = m.transparency;
            if (!m.texture.empty()) {
                // Materials that name the same image path share one texture entry, so each path is
                // added to the model once.
                auto t = textures.find(m.texture);
                if (t == textures.end()) {
                    ConvTexture texture;
                    texture.path = m.texture;
                    texture.line = m.textureLine;
                    model->textures.push_back(texture);
                    t = textures.emplace(m.texture, int(model->textures.size() - 1)).first;
                }
                p.texture = t->second;
            }
        }
        model->parts.push_back(p);
        return parts[name] = int(model->parts.size() - 1);
    };
    while (lines.Next(&line)) {
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        const std::string& key = words[0];
        double v[4];
        if (key == "v") {
            if (!Numbers(words, 3, 3, v)) return Fail("a v line needs three numbers");
            if (model->positions.size() / 3 >= kConvMaxPositions) return Fail("more than " + std::to_string(kConvMaxPositions) + " points");
            for (int c = 0; c < 3; ++c) model->positions.push_back(float(v[c]));
        } else if (key == "vt") {
            if (!Numbers(words, 1, 2, v)) return Fail("a vt line needs one or two numbers");
            if (uvs.size() >= kConvMaxPositions) return Fail("more than " + std::to_string(kConvMaxPositions) + " texture coordinates");
            uvs.push_back({float(v[0]), float(v[1])});
        } else if (key == "vn") {
            if (!Numbers(words, 3, 3, v)) return Fail("a vn line needs three numbers");
            if (normals.size() >= kConvMaxPositions) return Fail("more than " + std::to_string(kConvMaxPositions) + " normals");
            const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            // 0 3 4 has length 5 and becomes 0, 0.6, 0.8. A zero vector, or one whose squares
            // overflow, cannot be scaled and becomes 0 0 1 instead. It must still add an entry, as
            // dropping it would shift the index of the normals after it.
            if (length > 0 && std::isfinite(length)) {
                normals.push_back({float(v[0] / length), float(v[1] / length), float(v[2] / length)});
            } else {
                normals.push_back({0.0f, 0.0f, 1.0f});
            }
        } else if (key == "f" || key == "fo") {
            if (words.size() < 4) return Fail("a face of fewer than three corners");
            // Faces ahead of the first usemtl go to the part of the empty name, which a usemtl
            // without a name also selects.
            if (part < 0) part = PartFor("");
            ConvPolygon polygon;
            polygon.part = part;
            bool withNormals = true, withUVs = true;
            for (size_t i = 1; i < words.size(); ++i) {
                const std::string& corner = words[i];
                // For 7/2 only s1 is found, and the huge count that s2 = npos gives makes substr
                // take the rest, 2. For 7//3 the middle is empty, so t is -1 and n comes from 3.
                // For a bare 7 both are npos, and t and n are -1.
                const size_t s1 = corner.find('/');
                const size_t s2 = s1 == std::string::npos ? std::string::npos : corner.find('/', s1 + 1);
                const int64_t p = Resolve(corner.substr(0, s1), model->positions.size() / 3);
                const int64_t t = s1 == std::string::npos ? -1 : Resolve(corner.substr(s1 + 1, s2 - s1 - 1), uvs.size());
                const int64_t n = s2 == std::string::npos ? -1 : Resolve(corner.substr(s2 + 1), normals.size());
                // A corner must have a point, so -1 fails here as well; for t and n it only means
                // none was given.
                if (p < 0) return Fail("the corner " + corner + " names no point of the " + std::to_string(model->positions.size() / 3) + " before it");
                if (t == -2) return Fail("the corner " + corner + " names no texture coordinate of the " + std::to_string(uvs.size()) + " before it");
                if (n == -2) return Fail("the corner " + corner + " names no normal of the " + std::to_string(normals.size()) + " before it");
                polygon.positions.push_back(uint32_t(p));
                if (t >= 0) polygon.uvs.push_back(uvs[size_t(t)]);
                if (n >= 0) polygon.normals.push_back(normals[size_t(n)]);
                withUVs = withUVs && t >= 0;
                withNormals = withNormals && n >= 0;
            }
            // uvs and normals pair with positions by place, so a list with gaps could not be
            // matched. Each ends up either empty or as long as positions.
            if (!withUVs) polygon.uvs.clear();
            if (!withNormals) polygon.normals.clear();
            polygons.push_back(std::move(polygon));
            if (polygons.size() > kConvMaxTriangles) return Fail("more than " + std::to_string(kConvMaxTriangles) + " faces");
        } else if (key == "usemtl") {
            part = PartFor(words.size() > 1 ? NameAfter(words, 1) : "");
        } else if (key == "mtllib") {
            const std::string name = NameAfter(words, 1);
            if (name.empty()) return Fail("mtllib without a file name");
            std::string mtl;
            ConvError mtlError;
            const std::string mtlPath = name[0] == '/' ? name : folder + name;
            // A material file that cannot be read is reported at the OBJ's mtllib line; an error
            // inside it is passed on below with the MTL's own file and line.
            if (!readFile(mtlPath, &mtl, &mtlError)) return Fail("its material file " + mtlPath + ": " + mtlError.reason);
            if (!ReadMtl(mtlPath, mtl, &materials, &mtlError)) {
                *error = mtlError;
                return 0;
            }
        }
    }
    // One shape: its normals are made smooth across edges of the same point
    // that bend less than 60 degrees.
    error->line = 0;
    // The polygons are handed over only now that the last line is read, and error->line is 0
    // because no single line stands for the whole shape.
    return AddShape(model, &polygons, 1.0471975511965976, error);
}
