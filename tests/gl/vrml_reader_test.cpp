/*
 * Loads VRML text and checks the model, the texture table and the failure record that come out.
 * Most tests take the lines of one small example file, change a few, load them through the shared
 * fixture and compare pools, indices and counts; later ones call VRMLLoad, VRMLCount or VRMLParse
 * directly to see how unreadable, oversized and cut files are reported. Texture slots come from a
 * table that outlives a model, so a loop that checks slots resets it on each round. A filled model
 * is freed before the next load goes into the same record.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/gl_test.h"
#include "tests/support/vrml_files.h"
#include "texture/texture.h"
#include "vrml/text_stream.h"
#include "vrml/vrml.h"

namespace {

class VRMLReaderTest : public ModelFileTest {
protected:
    // Numbers count from 1, as an editor shows the lines.
    static void Replace(std::vector<std::string>& lines, int number, const std::string& text) {
        lines[number - 1] = text;
    }
    // Moves all later lines up by one, so tests that also replace a later line do that first.
    static void Remove(std::vector<std::string>& lines, int number) { lines.erase(lines.begin() + (number - 1)); }
    // Triangle t owns entries 3t to 3t + 2, so t = 1 reads 3, 4 and 5. Nothing here bounds t: the
    // caller must know that triangleCount is above it.
    void ExpectIndices(const int32_t* indices, uint32_t t, int a, int b, int c) {
        EXPECT_EQ(indices[3 * t], a);
        EXPECT_EQ(indices[3 * t + 1], b);
        EXPECT_EQ(indices[3 * t + 2], c);
    }
};

TEST_F(VRMLReaderTest, ExampleLoadsEveryField) {
    Load(ExampleLines());
    EXPECT_EQ(model.cullFace, static_cast<GLenum>(GL_BACK));
    ASSERT_EQ(model.vertexCount, 3u);
    ASSERT_EQ(model.normalCount, 1u);
    ASSERT_EQ(model.texCoordCount, 3u);
    ASSERT_EQ(model.objectCount, 1u);
    const float vertices[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const float texCoords[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    for (int i = 0; i < 3; ++i) {
        for (int a = 0; a < 3; ++a) EXPECT_EQ(model.vertices[i][a], vertices[i][a]);
        for (int a = 0; a < 2; ++a) EXPECT_EQ(model.texCoords[i][a], texCoords[i][a]);
    }
    EXPECT_EQ(model.normals[0][0], 0.0f);
    EXPECT_EQ(model.normals[0][1], 0.0f);
    EXPECT_EQ(model.normals[0][2], 1.0f);
    const VRMLObject& object = model.objects[0];
    for (int a = 0; a < 3; ++a) EXPECT_EQ(object.diffuse[a], 0.8f);
    EXPECT_EQ(object.transparency, 0.5f);
    EXPECT_STREQ(object.textureName, "tex.bmp");
    // Slot 0 stands for no texture, so the first image gets slot 1 and 2 is the next to give.
    EXPECT_EQ(object.texture, 1);
    EXPECT_EQ(texTable.nextTexSlot, 2);
    ASSERT_EQ(object.triangleCount, 1u);
    ExpectIndices(object.vertexIndex, 0, 0, 1, 2);
    ExpectIndices(object.normalIndex, 0, 0, 0, 0);
    ExpectIndices(object.texCoordIndex, 0, 0, 1, 2);
    EXPECT_EQ(model.minX, 0.0f);
    EXPECT_EQ(model.maxX, 1.0f);
    EXPECT_EQ(model.maxY, 1.0f);
    EXPECT_EQ(model.sizeZ, 0.0f);
}

TEST_F(VRMLReaderTest, WithoutTransparencyLineStaysOpaque) {
    std::vector<std::string> lines = ExampleLines();
    // The default is 1.0, which the drawing takes as opaque, not 0.
    Remove(lines, 31);
    Load(lines);
    ASSERT_EQ(model.objectCount, 1u);
    EXPECT_EQ(model.objects[0].transparency, 1.0f);
}

TEST_F(VRMLReaderTest, OnlyCounterclockwiseCullsTheBack) {
    struct Case {
        const char* line4;
        GLenum cull;
    };
    // Anything but counterclockwise gives GL_FRONT: the opposite order, an unknown one and a file
    // without the keyword.
    const Case cases[] = {
        {"vertexOrdering COUNTERCLOCKWISE", GL_BACK},
        {"vertexOrdering CLOCKWISE", GL_FRONT},
        {"}", GL_FRONT},
        {"VertexOrdering UNKNOWN_ORDERING", GL_FRONT},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = ExampleLines();
        Replace(lines, 4, c.line4);
        Load(lines);
        EXPECT_EQ(model.cullFace, c.cull) << c.line4;
        VRMLFree(&model);
    }
}

TEST_F(VRMLReaderTest, WithoutVertexOrderingTheLastLineDecides) {
    std::vector<std::string> lines = ExampleLines();
    Replace(lines, 4, "}");
    // With no vertexOrdering line to be found, the word on the last line is what decides, even
    // without the keyword in front of it.
    lines.push_back("counterclockwise");
    Load(lines);
    EXPECT_EQ(model.cullFace, static_cast<GLenum>(GL_BACK));
}

TEST_F(VRMLReaderTest, FaceSetInTheFirstColumnIsNotCounted) {
    std::vector<std::string> lines = ExampleLines();
    // The keyword counts only with something in front of it on its line. Without an object no
    // texture is loaded either, so the next slot stays 1, while the vertex pool is still read.
    Replace(lines, 33, "IndexedFaceSet {");
    Load(lines);
    EXPECT_EQ(model.objectCount, 0u);
    EXPECT_EQ(texTable.nextTexSlot, 1);
    EXPECT_EQ(model.vertexCount, 3u);
}

TEST_F(VRMLReaderTest, CommaAfterTheLastVertexLeavesAZeroEntry) {
    std::vector<std::string> lines = ExampleLines();
    // The size of a list is its commas plus one: two commas between three tuples give 3, this one
    // more gives 4. The entry no tuple fills stays zero.
    Replace(lines, 10, "0 1 0,");
    Load(lines);
    ASSERT_EQ(model.vertexCount, 4u);
    EXPECT_EQ(model.vertices[2][1], 1.0f);
    for (int a = 0; a < 3; ++a) EXPECT_EQ(model.vertices[3][a], 0.0f);
}

TEST_F(VRMLReaderTest, ExtraIndicesOverwriteEarlierCorners) {
    std::vector<std::string> lines = ExampleLines();
    // One minus sign makes room for one triangle, three entries. The fourth index wraps round to
    // corner 0, so 3, 4, 5 becomes 6, 4, 5.
    Replace(lines, 35, "3, 4, 5, 6, -1,");
    Load(lines);
    ASSERT_EQ(model.objects[0].triangleCount, 1u);
    ExpectIndices(model.objects[0].vertexIndex, 0, 6, 4, 5);
}

TEST_F(VRMLReaderTest, MissingOrEmptyQuotesLoadNoTexture) {
    for (const char* line : {"filename tex.bmp", "filename \"\""}) {
        // Each round must start at slot 1, or the check on nextTexSlot would depend on earlier
        // loads.
        ResetTextures();
        std::vector<std::string> lines = ExampleLines();
        Replace(lines, 27, line);
        Load(lines);
        ASSERT_EQ(model.objectCount, 1u);
        EXPECT_EQ(model.objects[0].texture, 0) << line;
        EXPECT_STREQ(model.objects[0].textureName, "") << line;
        EXPECT_EQ(texTable.nextTexSlot, 1) << line;
        VRMLFree(&model);
    }
}

TEST_F(VRMLReaderTest, TextureNameReachesTheTableLowerCased) {
    std::vector<std::string> lines = ExampleLines();
    Replace(lines, 27, "FILENAME \"TEX.BMP\"");
    Load(lines);
    EXPECT_STREQ(model.objects[0].textureName, "tex.bmp");
    EXPECT_EQ(model.objects[0].texture, 1);
    // Only the lower-case file exists, so an image in the slot shows the name was lowered.
    ASSERT_NE(texTable.texImages, nullptr);
    EXPECT_NE(texTable.texImages[1], nullptr);
}

TEST_F(VRMLReaderTest, CoordinateBlockEndsOnItsClosingLine) {
    // The normal indices after the block are read as their own block.
    for (const char* face : {"0, 1, 2, -1]", "0, 1, 2, -1, ]", "0, 1, 2, -1,]"}) {
        std::vector<std::string> lines = ExampleLines();
        Replace(lines, 35, face);
        // Without the line that held only the bracket, the close has to be found behind the
        // indices. If it were missed, the normal indices would run into the coordinate block.
        Remove(lines, 36);
        Load(lines);
        ASSERT_EQ(model.objectCount, 1u) << face;
        const VRMLObject& object = model.objects[0];
        ASSERT_EQ(object.triangleCount, 1u) << face;
        ExpectIndices(object.vertexIndex, 0, 0, 1, 2);
        ExpectIndices(object.normalIndex, 0, 0, 0, 0);
        ExpectIndices(object.texCoordIndex, 0, 0, 1, 2);
        VRMLFree(&model);
    }
}

TEST_F(VRMLReaderTest, BlockWithSeparatedCloseRunsOnWithinItsCapacity) {
    std::vector<std::string> lines = ExampleLines();
    // Here a blank but no comma stands between -1 and the bracket, unlike the forms that close a
    // block on this line. There is room for one triangle, so 0, 1, 2 must stay as they are; the 2,
    // 2, 2 of the normal block would show if they strayed into it.
    Replace(lines, 35, "0, 1, 2, -1 ]");
    Replace(lines, 38, "2, 2, 2, -1,");
    Remove(lines, 36);
    Load(lines);
    const VRMLObject& object = model.objects[0];
    ASSERT_EQ(object.triangleCount, 1u);
    ExpectIndices(object.vertexIndex, 0, 0, 1, 2);
    ExpectIndices(object.normalIndex, 0, 2, 2, 2);
}

TEST_F(VRMLReaderTest, NumbersOnTheFieldLineAreNotRead) {
    std::vector<std::string> lines = ExampleLines();
    // Reading starts on the line below the field name: neither this tuple nor its comma counts, or
    // there would be 4 vertices.
    Replace(lines, 7, "point [ 5 5 5,");
    Load(lines);
    ASSERT_EQ(model.vertexCount, 3u);
    EXPECT_EQ(model.vertices[0][0], 0.0f);
    EXPECT_EQ(model.vertices[1][0], 1.0f);
}

TEST_F(VRMLReaderTest, TupleInFrontOfTheCloseIsTaken) {
    std::vector<std::string> lines = ExampleLines();
    // The tuple must be stored before the close ends the list, and the close must still end it, so
    // that the normals behind it are read as their own list.
    Replace(lines, 10, "0 1 0 ]");
    Remove(lines, 11);
    Load(lines);
    ASSERT_EQ(model.vertexCount, 3u);
    EXPECT_EQ(model.vertices[2][1], 1.0f);
    EXPECT_EQ(model.normals[0][2], 1.0f);
}

TEST_F(VRMLReaderTest, CommentsAndCapitalsDoNotMatter) {
    std::vector<std::string> lines = ExampleLines();
    Replace(lines, 30, "DIFFUSECOLOR\t0.25   0.5 1");
    lines.insert(lines.begin() + 8, "   # 9 9 9,");
    lines.insert(lines.begin() + 8, "7 7 7, # a vertex in a comment");
    Load(lines);
    ASSERT_EQ(model.vertexCount, 3u);
    EXPECT_EQ(model.vertices[1][0], 1.0f);
    EXPECT_EQ(model.objects[0].diffuse[0], 0.25f);
    EXPECT_EQ(model.objects[0].diffuse[1], 0.5f);
    EXPECT_EQ(model.objects[0].diffuse[2], 1.0f);
}

TEST_F(VRMLReaderTest, TwoFaceSetsPairWithTheirBlocks) {
    std::vector<std::string> lines = ExampleLines();
    lines.insert(lines.end() - 2, {
        "Separator {", "Texture2 {", "filename \"tex.bmp\"", "}", "Material {",
        "diffuseColor 0 0.5 1", "}", " IndexedFaceSet {", "coordIndex [",
        "2, 1, 0, -1,", "0, 2, 1, -1,", "]", "normalIndex [", "0, 0, 0, -1,",
        "0, 0, 0, -1,", "]", "textureCoordIndex [", "1, 1, 1, -1,", "2, 2, 2", "]",
        "}", "}"});
    Load(lines);
    ASSERT_EQ(model.objectCount, 2u);
    const VRMLObject& second = model.objects[1];
    EXPECT_EQ(model.objects[0].texture, 1);
    // The same file name again still takes a slot of its own; objects do not share one.
    EXPECT_EQ(second.texture, 2);
    // This material has no transparency line, so the default holds instead of the first object's
    // 0.5.
    EXPECT_EQ(second.transparency, 1.0f);
    EXPECT_EQ(second.diffuse[1], 0.5f);
    ASSERT_EQ(second.triangleCount, 2u);
    ExpectIndices(second.vertexIndex, 0, 2, 1, 0);
    ExpectIndices(second.vertexIndex, 1, 0, 2, 1);
    ExpectIndices(second.texCoordIndex, 0, 1, 1, 1);
    // No terminator on the line: the last index read still counts.
    ExpectIndices(second.texCoordIndex, 1, 2, 2, 2);
}

TEST_F(VRMLReaderTest, FreedRecordLoadsAgain) {
    Load(ExampleLines());
    VRMLFree(&model);
    EXPECT_EQ(model.vertexCount, 0u);
    std::vector<std::string> lines = ExampleLines();
    Replace(lines, 10, "0 1 0,");
    lines.insert(lines.begin() + 10, "0 0 -2");
    Load(lines);
    ASSERT_EQ(model.vertexCount, 4u);
    EXPECT_EQ(model.minZ, -2.0f);
    // Freeing the model leaves its texture in the table, so the same image loaded again gets slot
    // 2.
    EXPECT_EQ(model.objects[0].texture, 2);
}

TEST_F(VRMLReaderTest, OutOfRangeIndicesAreKeptAsWritten) {
    std::vector<std::string> lines = ExampleLines();
    // The reader does not check indices against the pools; the drawing skips such triangles. 70000
    // also shows that an index keeps more than 16 bits: cut to 16 it would be 4464.
    Replace(lines, 35, "0, 1, 70000, -1,");
    Load(lines);
    ExpectIndices(model.objects[0].vertexIndex, 0, 0, 1, 70000);
}

// Files that break off or lack a part: the load ends with what it reached.
TEST_F(VRMLReaderTest, TruncatedInsideTheVertexList) {
    std::vector<std::string> lines = ExampleLines();
    // Two vertices, each with a comma, are left: 2 + 1 = 3 entries, the third zero. Lists that are
    // not reached count no commas and still get one entry.
    lines.resize(9);
    Load(lines);
    EXPECT_EQ(model.vertexCount, 3u);
    EXPECT_EQ(model.normalCount, 1u);
    EXPECT_EQ(model.texCoordCount, 1u);
    EXPECT_EQ(model.objectCount, 0u);
    EXPECT_EQ(model.vertices[1][0], 1.0f);
    EXPECT_EQ(model.vertices[2][0], 0.0f);
}

TEST_F(VRMLReaderTest, TruncatedInsideEveryLine) {
    const std::string text = JoinLines(ExampleLines());
    // A step of 7 lets the cuts fall at varying places within the lines. Even an empty text gives
    // one vertex entry, as no commas plus one is 1.
    for (size_t cut = 0; cut < text.size(); cut += 7) {
        ResetTextures();
        LoadText(text.substr(0, cut));
        EXPECT_GE(model.vertexCount, 1u);
        EXPECT_LE(model.objectCount, 1u);
        VRMLFree(&model);
    }
}

TEST_F(VRMLReaderTest, MissingCloseOfTheLastBlock) {
    std::vector<std::string> lines = ExampleLines();
    lines.resize(41);
    Load(lines);
    ASSERT_EQ(model.objectCount, 1u);
    const VRMLObject& object = model.objects[0];
    ASSERT_EQ(object.triangleCount, 1u);
    ExpectIndices(object.texCoordIndex, 0, 0, 1, 2);
}

TEST_F(VRMLReaderTest, MissingCloseOfTheCoordinateBlock) {
    std::vector<std::string> lines = ExampleLines();
    Remove(lines, 36);
    Load(lines);
    ASSERT_EQ(model.objectCount, 1u);
    // The minus signs up to the next "]" count: two triangles' room.
    ASSERT_EQ(model.objects[0].triangleCount, 2u);
    ExpectIndices(model.objects[0].vertexIndex, 0, 0, 1, 2);
    ExpectIndices(model.objects[0].normalIndex, 0, 0, 0, 0);
}

TEST_F(VRMLReaderTest, FewerTextureAndMaterialBlocksThanFaceSets) {
    std::vector<std::string> lines = ExampleLines();
    // The second face set finds neither a texture nor a material of its own and must not take over
    // the first one's: it gets slot 0, black and the default 1.0. Its missing textureCoordIndex
    // leaves zeros.
    lines.insert(lines.end() - 1, {" IndexedFaceSet {", "coordIndex [", "2, 1, 0, -1,", "]",
                                   "normalIndex [", "0, 0, 0, -1,", "]"});
    Load(lines);
    ASSERT_EQ(model.objectCount, 2u);
    const VRMLObject& second = model.objects[1];
    EXPECT_EQ(second.texture, 0);
    EXPECT_EQ(second.diffuse[0], 0.0f);
    EXPECT_EQ(second.transparency, 1.0f);
    ASSERT_EQ(second.triangleCount, 1u);
    ExpectIndices(second.vertexIndex, 0, 2, 1, 0);
    ExpectIndices(second.texCoordIndex, 0, 0, 0, 0);
    EXPECT_EQ(texTable.nextTexSlot, 2);
}

TEST_F(VRMLReaderTest, ListLongerThanItsCommasIsCut) {
    std::vector<std::string> lines = ExampleLines();
    // Only the first vertex keeps its comma, so the list has 1 + 1 = 2 entries. The tuples beyond
    // are dropped and must not stretch the bounds either: maxX stays 1, not 7.
    Replace(lines, 9, "1 0 0");
    lines.insert(lines.begin() + 9, {"5 5 5", "6 6 6", "", "7 7 7"});
    Load(lines);
    ASSERT_EQ(model.vertexCount, 2u);
    EXPECT_EQ(model.vertices[1][0], 1.0f);
    EXPECT_EQ(model.maxX, 1.0f);
}

TEST_F(VRMLReaderTest, EmptyAndStrangeFilesEnd) {
    const char* texts[] = {
        "",
        "\n\n\n",
        "coordinate3\npoint [\n",
        "texturecoordinate2 { point [ ] }\n  indexedfaceset\n",
        "coordinate3\npoint\n]\nnormal\nvector\n]\ntexturecoordinate2\npoint\n]\n x indexedfaceset\n",
        "coordinate3\npoint\n]\nnormal\nvector\n]\ntexturecoordinate2\npoint\n]\n x indexedfaceset\n"
        "coordindex\n-,-,-,-\n,,,,\n0\n",
    };
    // What counts is that the load comes to an end; a missing list still has its one entry.
    for (const char* text : texts) {
        ResetTextures();
        LoadText(text);
        EXPECT_GE(model.vertexCount, 1u) << text;
        VRMLFree(&model);
    }
}

// A failed load leaves the model as empty as it came.
void ExpectEmpty(const VRMLModel& model) {
    EXPECT_EQ(model.vertices, nullptr);
    EXPECT_EQ(model.normals, nullptr);
    EXPECT_EQ(model.texCoords, nullptr);
    EXPECT_EQ(model.objects, nullptr);
    EXPECT_EQ(model.vertexCount + model.normalCount + model.texCoordCount + model.objectCount, 0u);
}

TEST_F(VRMLReaderTest, MissingFileFailsWithItsPathAndTheSystemsReason) {
    // 304 characters, over the 255 that common file systems allow in one name. The failure keeps
    // the first 255 of them.
    const std::string longName = std::string(300, 'm') + ".wrl";
    struct Case {
        std::string path;
        std::string recorded;  // the path as the failure holds it
        int error;
    };
    const Case cases[] = {
        {"no such model.wrl", "no such model.wrl", ENOENT},
        {"no such folder/robot.wrl", "no such folder/robot.wrl", ENOENT},
        // A name too long for the system, cut to the record's size.
        {longName, longName.substr(0, 255), ENAMETOOLONG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        VRMLFailure failure{};
        EXPECT_EQ(VRMLLoad(&model, c.path.c_str(), &failure), 0);
        EXPECT_EQ(failure.path, c.recorded);
        EXPECT_STREQ(failure.reason, std::strerror(c.error));
        // The model goes from case to case without being freed, so a failed load may leave nothing
        // in it.
        ExpectEmpty(model);
    }
}

// A name that is no regular file, or a file too large to be a model, is a
// model that cannot be read, refused before anything could wait on a pipe
// without a writer or read an endless device. The oversize file is sparse:
// one byte past the limit, none of it on disk.
TEST_F(VRMLReaderTest, UnreadableFilesFailWithWhy) {
    ASSERT_EQ(mkfifo("fifo.wrl", 0600), 0);
    ASSERT_EQ(mkdir("directory.wrl", 0700), 0);
    WriteFile("oversize.wrl", "#VRML V1.0 ascii\n");
    ASSERT_EQ(truncate("oversize.wrl", off_t(kModelSizeLimit) + 1), 0);
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {{"fifo.wrl", "not a regular file"},
                 {"directory.wrl", "not a regular file"},
                 {"/dev/zero", "not a regular file"},
                 {"oversize.wrl", "larger than 256 MB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The alarm ends a test that waits.
        alarm(20);
        VRMLFailure failure{};
        EXPECT_EQ(VRMLLoad(&model, c.path, &failure), 0);
        // Cancels the alarm, which would otherwise end the whole test program during a later test.
        alarm(0);
        EXPECT_STREQ(failure.path, c.path);
        EXPECT_STREQ(failure.reason, c.reason);
        ExpectEmpty(model);
    }
}

// A stream that passes the size limit while it is read (what a model file
// could grow into) fails either pass with the same reason, nothing allocated.
TEST_F(VRMLReaderTest, AStreamPastTheSizeLimitFailsEitherPass) {
    // Calling the passes directly goes round the refusal of devices in VRMLLoad, so the limit has
    // to hold in their own reading.
    for (auto pass : {VRMLCount, VRMLParse}) {
        FILE* endless = std::fopen("/dev/zero", "rb");
        ASSERT_NE(endless, nullptr);
        VRMLFailure failure{};
        EXPECT_EQ(pass(&model, endless, &failure), 0);
        // The passes leave the stream open; it belongs to the caller.
        std::fclose(endless);
        EXPECT_STREQ(failure.reason, "larger than 256 MB");
        ExpectEmpty(model);
    }
}

// The limit is the largest file read: the example model followed by zero
// bytes up to exactly the limit loads (one byte more is refused above). The
// file is sparse; reading it holds its 256 MB for a moment.
TEST_F(VRMLReaderTest, AModelOfExactlyTheSizeLimitIsRead) {
    WriteFile("limit.wrl", JoinLines(ExampleLines()));
    // The added zero bytes must not count as text: the counts stay those of the example.
    ASSERT_EQ(truncate("limit.wrl", off_t(kModelSizeLimit)), 0);
    VRMLFailure failure{};
    ASSERT_EQ(VRMLLoad(&model, "limit.wrl", &failure), 1) << failure.reason;
    EXPECT_EQ(model.vertexCount, 3u);
    ASSERT_EQ(model.objectCount, 1u);
    EXPECT_EQ(model.objects[0].triangleCount, 1u);
}

}  // namespace

namespace {

// A file that ends inside an open node or list is read as far as it goes,
// and the load says where it was cut; a closed file, a brace in a comment or
// a quoted name, or a close too many are no cut.
TEST_F(VRMLReaderTest, AFileCutShortSaysWhereItEnds) {
    const std::string whole = JoinLines(ExampleLines());
    const size_t lastClose = whole.rfind('}');
    const size_t firstList = whole.find('[');
    ASSERT_NE(lastClose, std::string::npos);
    ASSERT_NE(firstList, std::string::npos);
    struct Case {
        const char* name;
        std::string text;
        VRMLCut cut;
    };
    // An open node outweighs an open list: the cut inside the first list is InNode since that list
    // stands in a node, while InList is for a list outside any node. A close with nothing open
    // must be ignored: if the leading brace counted as -1, the missing last close would bring the
    // depth to 0 and hide the cut.
    const Case cases[] = {
        {"whole", whole, VRMLCut::NotCut},
        {"without its last newline", whole.substr(0, whole.size() - 1), VRMLCut::NotCut},
        {"before its last close", whole.substr(0, lastClose), VRMLCut::InNode},
        {"inside its first list", whole.substr(0, firstList + 1), VRMLCut::InNode},
        {"a list at the top", "#VRML V1.0 ascii\npoint [ 1 2 3,\n", VRMLCut::InList},
        {"a brace in a comment", whole + "# {\n", VRMLCut::NotCut},
        {"a brace in a quoted name", whole + "Texture2 { filename \"{[.bmp\" }\n", VRMLCut::NotCut},
        {"a close too many", whole + "}\n]\n", VRMLCut::NotCut},
        {"a close too many first", "}\n" + whole.substr(0, lastClose), VRMLCut::InNode},
        {"a node left open after a quoted close", whole + "Texture2 { filename \"}\"\n", VRMLCut::InNode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("model.wrl", c.text);
        VRMLModel loaded{};
        VRMLFailure failure;
        // A cut is not a failure: the load returns 1 and the cut is noted in the record beside it.
        ASSERT_EQ(VRMLLoad(&loaded, "model.wrl", &failure), 1) << failure.reason;
        EXPECT_EQ(failure.cut, c.cut);
        VRMLFree(&loaded);
    }
}

// The reader passes over text without braces, brackets, quotes or comment
// marks in pieces: the cut is the same wherever those fall, a comment or a
// quoted name longer than a piece included, in either case of letters.
TEST_F(VRMLReaderTest, TheCutIsFoundWhereverItsMarksFall) {
    const std::string whole = JoinLines(ExampleLines());
    const std::string longText(300, 'x');
    const std::string blanks(100, ' ');
    // Begun a little before the end of the first read of the file (256 KB).
    const std::string pastFirstRead((size_t(1) << 18) - whole.size() - 40, ' ');
    struct Case {
        const char* name;
        std::string tail;
        VRMLCut cut;
    };
    // In the quoted cases marked InNode the Texture2 node itself is what stays open: a brace
    // within quotes does not close it.
    const Case cases[] = {
        {"a long comment holding a brace and a list", "# " + longText + " { [\n", VRMLCut::NotCut},
        {"a long comment, then an open node", "# " + longText + "\n" + blanks + "SEPARATOR {\n", VRMLCut::InNode},
        {"a long quoted name holding a close", "Texture2 { filename \"" + longText + "}\"\n", VRMLCut::InNode},
        {"a long quoted name, then its close", "Texture2 { filename \"" + longText + "\"" + blanks + "}\n",
         VRMLCut::NotCut},
        {"a comment across the first read", pastFirstRead + "# " + longText + " {\n", VRMLCut::NotCut},
        {"a quoted name across the first read", pastFirstRead + "Texture2 { filename \"" + longText + "\"\n",
         VRMLCut::InNode},
        {"an open list across the first read", pastFirstRead + "POINT [ 1 2 3,\n" + longText + "\n", VRMLCut::InList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("model.wrl", whole + c.tail);
        VRMLModel loaded{};
        VRMLFailure failure;
        ASSERT_EQ(VRMLLoad(&loaded, "model.wrl", &failure), 1) << failure.reason;
        EXPECT_EQ(failure.cut, c.cut);
        VRMLFree(&loaded);
    }
    // An open node at every place of the reader's pieces.
    for (size_t pad = 0; pad < 130; ++pad) {
        SCOPED_TRACE(pad);
        WriteFile("model.wrl", whole + std::string(pad, ' ') + "Separator {\n");
        VRMLModel loaded{};
        VRMLFailure failure;
        ASSERT_EQ(VRMLLoad(&loaded, "model.wrl", &failure), 1) << failure.reason;
        EXPECT_EQ(failure.cut, VRMLCut::InNode);
        VRMLFree(&loaded);
    }
}

TEST_F(VRMLReaderTest, TheCutNoteNamesTheFileTheCutAndTheObjectsRead) {
    char note[200];
    VRMLCutNote(note, sizeof note, "robot.wrl", VRMLCut::InNode, 4);
    EXPECT_STREQ(note, "robot.wrl: cut short (it ends inside a node); 4 objects read");
    VRMLCutNote(note, sizeof note, "a.wrl", VRMLCut::InList, 1);
    EXPECT_STREQ(note, "a.wrl: cut short (it ends inside a list); 1 object read");
    // No cut gives an empty note even when objects were read, so a caller can test for the empty
    // string.
    VRMLCutNote(note, sizeof note, "a.wrl", VRMLCut::NotCut, 4);
    EXPECT_STREQ(note, "");
}

}  // namespace
