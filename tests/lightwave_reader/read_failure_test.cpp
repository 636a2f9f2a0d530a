// What a refused object file records as the reason, and the FORM padding that is not a refusal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lightwave/object_reader.h"
#include "object_bytes.h"
#include "platform/last_error.h"

namespace {

// The cube's six quads as LWOB states them: corner count, corner indices, surface number 1.
Content lwobCubeFaces() {
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                    {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    Content c;
    for (const auto& f : faces) {
        c.u2(4);
        for (int corner : f) c.u2(corner);
        c.u2(1);
    }
    return c;
}

Bytes cube(const char* formType, long long formSize = -1) {
    const bool lwob = std::string(formType) == "LWOB";
    if (lwob)
        return objectFile(formType,
                          {chunk("PNTS", cubePoints()), chunk("SRFS", Content().s0("Box")),
                           chunk("POLS", lwobCubeFaces())},
                          formSize);
    return objectFile(formType, {chunk("PNTS", cubePoints()), chunk("POLS", cubeFaces())},
                      formSize);
}

std::string reasonFor(const Bytes& bytes) {
    Scene scene;
    clearLastFailure();
    EXPECT_FALSE(readLightWaveObjectMemory(bytes.data(), bytes.size(), scene));
    return lastFailure();
}

TEST(ObjectReadFailure, EachRefusalSaysWhy) {
    Bytes cutInHeader = cube("LWO2");
    cutInHeader.resize(12 + 8 + 96 + 4);  // FORM header, PNTS, then half of the POLS header
    Bytes cutInContent = cube("LWO2");
    cutInContent.resize(cutInContent.size() - 3);
    Bytes pointsPastTheEnd =
        objectFile("LWO2", {chunkStated("PNTS", 1000, cubePoints())}, 1000 + 12);
    Bytes lwobCut = cube("LWOB");
    lwobCut.resize(lwobCut.size() - 1);
    Bytes oddPoints = objectFile("LWO2", {chunk("PNTS", Content().raw({0, 0, 0, 0, 0}))});
    struct Case {
        const char* name;
        Bytes bytes;
        std::string reason;
    };
    const Case cases[] = {
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'},
         "not a LightWave object"},
        {"empty", Bytes{}, "not a LightWave object"},
        {"another FORM", objectFile("ILBM", {}), "not a LightWave object (a FORM of type 'ILBM')"},
        {"LWO3", cube("LWO3"),
         "a LightWave LWO3 object: this version is not supported (Tarnwick.ini, [Import] "
         "ReadLWO3=1 reads it)"},
        {"cut in a chunk header", cutInHeader,
         "damaged: cut short at byte 120, inside the chunk header at byte 116"},
        {"cut in a chunk", cutInContent,
         "damaged: the 'POLS' chunk at byte 116 runs past the end of the file (64 bytes stated, 61 "
         "left)"},
        {"chunk past the end", pointsPastTheEnd,
         "damaged: the 'PNTS' chunk at byte 12 runs past the end of the file (1000 bytes stated, "
         "96 left)"},
        {"LWOB cut", lwobCut,
         "damaged: the 'POLS' chunk at byte 128 runs past the end of the file (72 bytes stated, 71 "
         "left)"},
        {"malformed chunk", oddPoints,
         "damaged: the 'PNTS' chunk at byte 12 does not hold what its header states"},
    };
    for (const Case& c : cases) EXPECT_EQ(reasonFor(c.bytes), c.reason) << c.name;
}

TEST(ObjectReadFailure, FilesThatCannotBeReadGiveTheSystemsReason) {
    Scene scene;
    clearLastFailure();
    EXPECT_FALSE(readLightWaveObject("no such folder/no such file.lwo", scene));
    EXPECT_STREQ(lastFailure(), "cannot open the file: No such file or directory");
    clearLastFailure();
    const std::string folder = std::filesystem::temp_directory_path().string();
    EXPECT_FALSE(readLightWaveObject(folder.c_str(), scene));
    EXPECT_STREQ(lastFailure(), "cannot read the file: Is a directory");
}

// Some writers state a FORM size that counts a few bytes after the last chunk: fewer than a chunk
// header takes, they are padding, whether or not the file holds them.
TEST(ObjectFormPadding, OneToSevenBytesAfterTheLastChunkAreIgnored) {
    for (const char* type : {"LWO2", "LWOB"}) {
        const Bytes plain = cube(type);
        for (int padding = 1; padding <= 7; ++padding) {
            SCOPED_TRACE(std::string(type) + " padding " + std::to_string(padding));
            Bytes padded = cube(type, (long long)plain.size() - 8 + padding);
            padded.insert(padded.end(), std::size_t(padding), 0);
            Scene scene;
            ASSERT_TRUE(readLightWaveObjectMemory(padded.data(), padded.size(), scene))
                << lastFailure();
            ASSERT_EQ(scene.objectCount, 1);
            EXPECT_EQ(scene.objects[0].pointCount, 8);
            EXPECT_EQ(scene.objects[0].polygonCount, 6);
        }
    }
    // Eight bytes hold a chunk header: a stated chunk running past the end is damage, not padding.
    const Bytes plain = cube("LWO2");
    Bytes eight = cube("LWO2", (long long)plain.size() - 8 + 8);
    const Bytes header = {'J', 'U', 'N', 'K', 0, 0, 0, 4};
    eight.insert(eight.end(), header.begin(), header.end());
    Scene scene;
    EXPECT_FALSE(readLightWaveObjectMemory(eight.data(), eight.size(), scene));
}

}  // namespace
