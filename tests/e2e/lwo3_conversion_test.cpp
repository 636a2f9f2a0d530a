// The LWO3 objects of the corpus through the host program. With its shipped settings each one
// converts to a LightWave scene whose object files hold every layer and every polygon the reader
// reads (the conversion to an LWO2 object is the round-trip test's); with the plug-ins' own
// defaults (--plugin-defaults, a host without our configuration) each is refused, and the reason
// names the setting that reads it.
#include <gtest/gtest.h>

#include <filesystem>

#include "corpus_files.h"
#include "plughost_runner.h"

namespace fs = std::filesystem;

namespace {

int polygonTotal(const Scene& scene) {
    int total = 0;
    for (int o = 0; o < scene.objectCount; ++o) total += scene.objects[o].polygonCount;
    return total;
}

class Lwo3Conversion : public testing::TestWithParam<CorpusFile> {};

TEST_P(Lwo3Conversion, ConvertsToASceneAndIsRefusedWithoutTheSetting) {
    ScratchFolder folder("lwo3_" + GetParam().testName);
    const fs::path source = GetParam().path;
    Scene reference;
    ASSERT_TRUE(readLightWaveObject(source.c_str(), reference, HostReadOptions));

    const PlughostRun run =
        runPlughost({"convert", source.string(), (folder / "scene.lws").string()}, folder.path());
    ASSERT_FALSE(run.crashed()) << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<fs::path> objects = filesUnder(folder / "Object");
    // Every layer is an object of the scene, a layer of points or lines only as an empty one.
    EXPECT_EQ(int(objects.size()), reference.objectCount);
    int polygons = 0;
    for (const fs::path& object : objects) {
        Scene written;
        ASSERT_TRUE(readLightWaveObject(object.c_str(), written)) << object;
        polygons += polygonTotal(written);
    }
    EXPECT_EQ(polygons, polygonTotal(reference));

    const PlughostRun refused =
        runPlughost({"--plugin-defaults", "info", source.string()}, folder.path());
    ASSERT_FALSE(refused.crashed()) << refused.err;
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.errorLines(), 1) << refused.err;
    EXPECT_NE(refused.err.find("LWO3 object: this version is not supported (Tarnwick.ini, [Import] "
                               "ReadLWO3=1 reads it)"),
              std::string::npos)
        << refused.err;
}

INSTANTIATE_TEST_SUITE_P(Corpus, Lwo3Conversion, testing::ValuesIn(lwo3ObjectFiles()),
                         [](const testing::TestParamInfo<CorpusFile>& info) {
                             return info.param.testName;
                         });

TEST(Lwo3Corpus, HoldsTheTwentyFourObjects) { EXPECT_EQ(lwo3ObjectFiles().size(), 24u); }

}  // namespace
