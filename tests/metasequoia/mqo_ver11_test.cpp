// "Format Text Ver 1.1" documents and .mqoz archives, read when the importer's setting asks for
// them: faces of five and more corners, UTF-8 names, the chunks Ver 1.1 adds, archives whole and
// damaged.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "metasequoia/mqoz_archive.h"
#include "mqo_fixture.h"
#include "platform/last_error.h"
#include "zip_maker.h"

namespace {

const MqoReadOptions ver11{true};
const std::string ver11Header = "Metasequoia Document\nFormat Text Ver 1.1\n";

bool readVer11(const std::string& document, Scene& scene) {
    return readMqoDocument(document.data(), document.size(), scene, ver11);
}

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(MQO_FIXTURES_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<int> cornersOf(const MeshPolygon& polygon) {
    return std::vector<int>(polygon.cornerPoints, polygon.cornerPoints + polygon.cornerCount);
}

// n points on a circle and one face over all of them, with UVs and colours numbered by corner.
std::string ngonObject(int corners, const std::string& extraLines = "") {
    std::string points, v, uv, col;
    for (int i = 0; i < corners; ++i) {
        points += "\t\t" + std::to_string(i) + " " + std::to_string(i * i % 7) + " 0\n";
        v += (i ? " " : "") + std::to_string(i);
        uv += (i ? " " : "") + std::to_string(i) + " " + std::to_string(-i);
        col += (i ? " " : "") + std::to_string(i);
    }
    return "Object \"o\" {\n" + extraLines + "\tvertex " + std::to_string(corners) + " {\n" +
           points + "\t}\n" + "\tface 1 {\n\t\t" + std::to_string(corners) + " V(" + v +
           ") M(1) UV(" + uv + ") COL(" + col + ")\n\t}\n}\n";
}

TEST(MqoVer11, FacesOfFiveAndMoreCornersAreOnePolygonEach) {
    for (int corners : {5, 7, 40, 300}) {
        SCOPED_TRACE(corners);
        Scene scene;
        ASSERT_TRUE(readVer11(
            ver11Header + "Material 2 {\n\"a\"\n\"b\"\n}\n" + ngonObject(corners) + "Eof\n",
            scene));
        ASSERT_EQ(scene.objectCount, 1);
        const SceneObject& object = scene.objects[0];
        ASSERT_EQ(object.polygonCount, 1);
        const MeshPolygon& polygon = object.polygons[0];
        ASSERT_EQ(polygon.cornerCount, corners);
        EXPECT_EQ(polygon.material, 1);
        ASSERT_EQ(object.uvCount, corners);
        for (int c = 0; c < corners; ++c) {
            const int source = corners - 1 - c;  // the document's corner order, reversed
            EXPECT_EQ(polygon.cornerPoints[c], source);
            EXPECT_EQ(object.uvs[polygon.cornerUvs[c]].u, float(source));
            EXPECT_EQ(object.uvs[polygon.cornerUvs[c]].v, float(-source));
            EXPECT_EQ(polygon.cornerColorValue(c).r,
                      float(source % 256) / 255.0f);  // red: the lowest byte
        }
    }
}

TEST(MqoVer11, Ver10DocumentsKeepTheirFourCornerLimit) {
    // The setting reads more formats; it does not change what a Ver 1.0 document means.
    Scene scene;
    const std::string document = mqoHeader + ngonObject(5) + "Eof\n";
    ASSERT_TRUE(readMqoDocument(document.data(), document.size(), scene, ver11));
    ASSERT_EQ(scene.objectCount, 1);
    EXPECT_EQ(scene.objects[0].polygonCount, 0);
}

TEST(MqoVer11, RefusedWithoutTheSettingNamingIt) {
    Scene scene;
    const std::string document = ver11Header + ngonObject(5) + "Eof\n";
    EXPECT_FALSE(readMqoDocument(document.data(), document.size(), scene));
    EXPECT_STREQ(lastFailure(),
                 "a Metasequoia \"Format Text Ver 1.1\" document: this version is not supported "
                 "(Ostrevan.ini, [Import] ReadVer11=1 reads it)");
    EXPECT_EQ(scene.objectCount, 0);
}

TEST(MqoVer11, FaceLinesThatCannotHoldTheirCornersAddNothing) {
    // A stated count the line is too short for would otherwise reserve memory for its corners.
    Scene scene;
    const std::string document =
        ver11Header + "Object \"o\" {\n\tvertex 3 {\n\t\t0 0 0\n\t\t1 0 0\n\t\t1 1 0\n\t}\n" +
        "\tface 3 {\n\t\t2000000000 V(0 1 2)\n\t\t9 V(0 1 2)\n\t\t3 V(0 1 2)\n\t}\n}\nEof\n";
    ASSERT_TRUE(readVer11(document, scene));
    ASSERT_EQ(scene.objects[0].polygonCount, 1);
    EXPECT_EQ(scene.objects[0].polygons[0].cornerCount, 3);
}

TEST(MqoVer11, ChunksInsideAnObjectAreSkippedWhole) {
    // Lines inside "vertexattr" and other nested chunks look like attribute lines; none applies.
    Scene scene;
    const std::string nested =
        "\tscale 2 2 2\n\tvertexattr {\n\t\tweit {\n\t\t\tscale 5 5 5\n\t\t}\n"
        "\t\tcolor {\n\t\t\tface 1\n\t\t\tmirror 1\n\t\t}\n\t}\n\tmirror_dis 4.5\n";
    ASSERT_TRUE(readVer11(ver11Header + ngonObject(5, nested) + "Eof\n", scene));
    ASSERT_EQ(scene.objectCount, 1) << "no mirror copy";
    EXPECT_EQ(scene.objects[0].transform.localScale.x, 2.0f);
    EXPECT_EQ(scene.objects[0].polygonCount, 1);
}

TEST(MqoVer11, ConcaveAndMirroredNgonsOfTheFixture) {
    Scene scene;
    ASSERT_TRUE(readVer11(fixture("ngons.mqo"), scene));
    // plate, wing, flap, and the wing's mirror copy (the child is not copied).
    ASSERT_EQ(scene.objectCount, 4);
    std::vector<int> plateCorners;
    for (int p = 0; p < scene.objects[0].polygonCount; ++p)
        plateCorners.push_back(scene.objects[0].polygons[p].cornerCount);
    EXPECT_EQ(plateCorners, (std::vector<int>{6, 8, 5, 40, 3, 4}));
    EXPECT_EQ(scene.objects[0].uvCount, 45);
    // The 40-corner disc's line (CR LF, over 1,200 bytes) is read whole: its last colour, red 234
    // and blue 21, goes to the first polygon corner.
    const MeshPolygon& disc = scene.objects[0].polygons[3];
    EXPECT_FLOAT_EQ(disc.cornerColorValue(0).r, 234.0f / 255.0f);
    EXPECT_FLOAT_EQ(disc.cornerColorValue(0).b, 21.0f / 255.0f);
    EXPECT_FLOAT_EQ(disc.cornerColorValue(39).r, 0.0f);
    EXPECT_EQ(std::string(scene.objects[3].name), "wing");
    EXPECT_EQ(scene.objects[3].polygons[0].cornerCount, 7);
    // The mirror copy reverses the heptagon's corners, which already reversed the document's.
    EXPECT_EQ(cornersOf(scene.objects[3].polygons[0]), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(scene.objects[2].parent, 1);
    EXPECT_EQ(scene.objects[2].polygons[0].cornerCount, 6);
    EXPECT_EQ(scene.objects[2].polygons[0].material, 1);
}

struct CodePageCase {
    const char* label;
    std::string document;
    std::string objectName;  // as the scene stores it
};

TEST(MqoVer11, Utf8NamesBecomeShiftJis) {
    const std::string object = "Object \"\xE3\x82\xBD\xE3\x83\x9E\" {\n}\n";  // ソマ
    const std::string shiftJis = "\x83\x5C\x83\x7D";  // trail bytes 0x5C and 0x7D
    const CodePageCase cases[] = {
        {"after the format line", ver11Header + "CodePage utf8\n" + object + "Eof\n", shiftJis},
        {"inside the Scene chunk",
         ver11Header + "Scene {\n\tpos 0 0 0\n\tCodePage utf8\n}\n" + object + "Eof\n", shiftJis},
        {"no code page", ver11Header + object + "Eof\n", "\xE3\x82\xBD\xE3\x83\x9E"},
        {"another code page", ver11Header + "CodePage sjis\n" + object + "Eof\n",
         "\xE3\x82\xBD\xE3\x83\x9E"},
        {"a character with no Shift-JIS form",
         ver11Header + "CodePage utf8\nObject \"a\xED\x95\x9C\xF0\x9F\x98\x80z\" {\n}\nEof\n",
         "a__z"},
        {"not UTF-8 after all",
         ver11Header + "CodePage utf8\nObject \"" + shiftJis + "\" {\n}\nEof\n", shiftJis},
    };
    for (const CodePageCase& c : cases) {
        SCOPED_TRACE(c.label);
        Scene scene;
        ASSERT_TRUE(readVer11(c.document, scene));
        ASSERT_EQ(scene.objectCount, 1);
        EXPECT_EQ(std::string(scene.objects[0].name), c.objectName);
    }
}

TEST(MqoVer11, Utf8FixtureNamesMaterialsTexturesAndObjects) {
    Scene scene;
    ASSERT_TRUE(readVer11(fixture("utf8_names.mqo"), scene));
    ASSERT_EQ(scene.materialCount, 2);
    EXPECT_EQ(std::string(scene.materials[0].name),
              "\x83\x5C\x83\x74\x83\x40\x95\x5C");                                // ソファ表
    EXPECT_EQ(std::string(scene.materials[1].name), "\x83\x7D\x83\x62\x83\x67");  // マット
    ASSERT_EQ(scene.textureCount, 1);
    EXPECT_EQ(std::string(scene.textures[0].name),
              "\x83\x65\x83\x4E\x83\x58\x83\x60\x83\x83.png");  // テクスチャ
    ASSERT_EQ(scene.objectCount, 3);
    EXPECT_EQ(std::string(scene.objects[0].name), "\x95\x5C\x82\xCC\x83\x5C");  // 表のソ
    EXPECT_EQ(std::string(scene.objects[1].name), "\x83\x7D}");
    EXPECT_EQ(std::string(scene.objects[2].name), "__box");
}

// ---- .mqoz archives ----

std::string smallDocument() {
    return ver11Header + "Material 1 {\n\"m\"\n}\n" + ngonObject(6) + "Eof\n";
}

bool readArchive(const std::string& archive, Scene& scene, const MqoReadOptions& options = ver11) {
    clearLastFailure();
    return readMqoDocument(archive.data(), archive.size(), scene, options);
}

TEST(Mqoz, ReadsTheDocumentItHolds) {
    for (bool deflated : {true, false}) {
        SCOPED_TRACE(deflated ? "deflated" : "stored");
        const std::string archive = makeZipArchive(
            {{"model.mqx", "<xml/>", deflated}, {"model.mqo", smallDocument(), deflated}});
        Scene scene;
        ASSERT_TRUE(readArchive(archive, scene)) << lastFailure();
        ASSERT_EQ(scene.objectCount, 1);
        EXPECT_EQ(scene.objects[0].polygons[0].cornerCount, 6);
        EXPECT_EQ(scene.materialCount, 1);
    }
}

TEST(Mqoz, RefusedWithoutTheSettingNamingIt) {
    Scene scene;
    EXPECT_FALSE(
        readArchive(makeZipArchive({{"a.mqo", smallDocument()}}), scene, MqoReadOptions{}));
    EXPECT_STREQ(lastFailure(),
                 "a .mqoz archive: this version is not supported (Ostrevan.ini, [Import] "
                 "ReadVer11=1 reads it)");
}

struct Damage {
    const char* label;
    std::vector<ZipEntry> entries;
    void (*damage)(std::string& archive);
    const char* reason;
};

void setByte(std::string& archive, std::size_t at, unsigned char value) {
    archive[at] = char(value);
}

TEST(Mqoz, DamagedAndUnreadArchivesAreRefusedWithTheirReason) {
    const std::string document = smallDocument();
    const Damage cases[] = {
        {"cut short",
         {{"a.mqo", document}},
         [](std::string& a) { a.resize(a.size() - 30); },
         "damaged: no end of central directory record"},
        {"data changed",
         {{"a.mqo", document, false}},
         [](std::string& a) { a[40] ^= 0x01; },
         "damaged: the checksum of 'a.mqo' does not match its contents"},
        {"deflate stream broken",
         {{"a.mqo", document}},
         [](std::string& a) { setByte(a, 35, 0xFF); },
         "damaged: 'a.mqo' does not inflate"},
        {"stated size smaller than the data",
         {{"a.mqo", document}},
         [](std::string& a) {
             setByte(a, firstCentralHeader(a) + zipCentralSize, 10),
                 setByte(a, firstCentralHeader(a) + zipCentralSize + 1, 0);
         },
         "damaged: 'a.mqo' inflates to more than its stated 10 bytes"},
        {"no document", {{"a.txt", document}}, nullptr, "holds no Metasequoia document (.mqo)"},
        {"two documents",
         {{"a.mqo", document}, {"b.MQO", document}},
         nullptr,
         "holds 2 Metasequoia documents, one is read"},
        {"encrypted",
         {{"a.mqo", document}},
         [](std::string& a) { setByte(a, firstCentralHeader(a) + zipCentralFlags, 1); },
         "'a.mqo' is encrypted"},
        {"another compression",
         {{"a.mqo", document}},
         [](std::string& a) { setByte(a, firstCentralHeader(a) + zipCentralMethod, 12); },
         "'a.mqo' is compressed with method 12; deflate is read"},
        {"a size past the limit",
         {{"a.mqo", document}},
         [](std::string& a) { setByte(a, firstCentralHeader(a) + zipCentralSize + 3, 0x7F); },
         "past the limit of "},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.label);
        std::string archive = makeZipArchive(c.entries);
        if (c.damage) c.damage(archive);
        Scene scene;
        EXPECT_FALSE(readArchive(archive, scene));
        const std::string reason = lastFailure();
        EXPECT_EQ(reason.rfind("a .mqoz archive: ", 0), 0u) << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_EQ(scene.objectCount, 0);
    }
}

TEST(Mqoz, TheInflateLimitLetsThroughWhatDeflateCanReach) {
    // Deflate shrinks a run of one byte about a thousandfold, as far as it goes: such a document
    // is within the limit, only a stated size no deflate stream reaches is refused.
    const std::string document = smallDocument() + std::string(2000000, '\n');
    const std::string archive = makeZipArchive({{"a.mqo", document}});
    std::string inflated;
    ASSERT_TRUE(extractMqozDocument(archive.data(), archive.size(), inflated)) << lastFailure();
    EXPECT_EQ(inflated, document);
}

}  // namespace
