// Metasequoia "Format Text Ver 1.1" documents and .mqoz archives through the host program: the
// corpus's Ver 1.1 documents, the fixtures made for the faces and names the corpus lacks, and
// archives made here from both. With plughost's shipped settings each converts to a LightWave
// scene whose object files hold every polygon whole (the same cyclic corners, the same surface;
// an n-gon is split into triangles for the host and joined again by the export) and to one
// LightWave object; with the plug-ins' own defaults each is refused, naming the setting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "corpus_files.h"
#include "lightwave/object_reader.h"
#include "metasequoia/mqo_reader.h"
#include "plughost_runner.h"
#include "scene_shapes.h"
#include "tests/metasequoia/zip_maker.h"

namespace fs = std::filesystem;

namespace {

constexpr float tolerance = 1e-4f;
const MqoReadOptions Ver11{true};
const fs::path fixtures = fs::path(SUITE_SOURCE_DIR) / "tests/metasequoia/fixtures";

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool isVer11(const fs::path& path) {
    const std::string head = fileBytes(path).substr(0, 64);
    return head.find("\nFormat Text Ver 1.1") != std::string::npos;
}

// How the document reaches plughost: as it is, in the .mqoz archive committed beside it (made by
// another zip writer), or in an archive this test makes.
enum class Packing { Plain, CommittedArchive, MadeArchive };

struct Ver11File {
    fs::path document;
    Packing packing;
    std::string testName;
};

void PrintTo(const Ver11File& file, std::ostream* os) {
    *os << file.document.string() << (file.packing == Packing::Plain ? "" : " in a .mqoz archive");
}

std::vector<Ver11File> ver11Files() {
    std::vector<Ver11File> files;
    for (const CorpusFile& file : metasequoiaFiles())
        if (isVer11(file.path)) files.push_back({file.path, Packing::Plain, file.testName});
    for (const std::string name : {"ngons", "utf8_names"}) {
        files.push_back({fixtures / (name + ".mqo"), Packing::Plain, "fixture_" + name});
        files.push_back({fixtures / (name + ".mqo"), Packing::CommittedArchive, "mqoz_" + name});
    }
    // Archives of corpus documents: a binary point list, the n-gons and keyholes, a large one.
    for (const std::string name :
         {"nutti_single_object_with_bvertex", "mqojsmacro_autocsg_sample", "lsbattle_dorake"})
        files.push_back({fs::path(SUITE_CORPUS_DIR) / "mqo" / (name + ".mqo"), Packing::MadeArchive,
                         "mqoz_" + name});
    return files;
}

std::string listed(const std::vector<PolygonShape>& polygons, const char* label, size_t most = 4) {
    std::string text;
    for (size_t i = 0; i < polygons.size() && i < most; ++i)
        text += std::string("  ") + label + ": " + describe(polygons[i]) + "\n";
    return text;
}

int polygonTotal(const Scene& scene) {
    int total = 0;
    for (int o = 0; o < scene.objectCount; ++o) total += scene.objects[o].polygonCount;
    return total;
}

// The object files a scene file loads, relative to its folder, in its order.
std::vector<fs::path> loadedObjects(const fs::path& sceneFile) {
    std::ifstream in(sceneFile, std::ios::binary);
    std::vector<fs::path> files;
    const std::string key = "LoadObjectLayer 1 Object\\";
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, key.size(), key) == 0)
            files.push_back(fs::path("Object") / line.substr(key.size()));
    }
    return files;
}

class Ver11Conversion : public testing::TestWithParam<Ver11File> {};

TEST_P(Ver11Conversion, ConvertsWithEveryPolygonWholeAndIsRefusedWithoutTheSetting) {
    const Ver11File& file = GetParam();
    ScratchFolder folder("ver11_" + file.testName);
    Scene reference;
    ASSERT_TRUE(readMqoFile(file.document.c_str(), reference, Ver11));
    fs::path input = file.document;
    if (file.packing == Packing::CommittedArchive) input.replace_extension(".mqoz");
    if (file.packing == Packing::MadeArchive) {
        input = folder / (file.document.stem().string() + ".mqoz");
        std::ofstream(input, std::ios::binary)
            << makeZipArchive({{file.document.filename().string(), fileBytes(file.document)}});
    }

    const fs::path sceneFile = folder / "scene" / "scene.lws";
    fs::create_directories(sceneFile.parent_path());
    const PlughostRun run =
        runPlughost({"convert", input.string(), sceneFile.string()}, folder.path());
    ASSERT_FALSE(run.crashed()) << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<fs::path> objects = loadedObjects(sceneFile);
    ASSERT_EQ(int(objects.size()), reference.objectCount);
    // As the host hands them back: in an object with texture coordinates, a corner without one
    // gets the object's first (the index the host's texture faces start with).
    std::vector<LayerShape> expected = layerShapes(reference);
    for (size_t o = 0; o < expected.size(); ++o)
        for (PolygonShape& polygon : expected[o].polygons)
            for (CornerUv& uv : polygon.uvs)
                if (!uv.present && reference.objects[o].uvCount > 0)
                    uv = {true, reference.objects[o].uvs[0].u, reference.objects[o].uvs[0].v};
    for (int o = 0; o < reference.objectCount; ++o) {
        SCOPED_TRACE(objects[size_t(o)].string());
        Scene written;
        ASSERT_TRUE(
            readLightWaveObject((sceneFile.parent_path() / objects[size_t(o)]).c_str(), written));
        ASSERT_EQ(written.objectCount, 1);
        const PolygonMatch match = matchPolygons(expected[size_t(o)].polygons,
                                                 layerShapes(written)[0].polygons, tolerance);
        EXPECT_TRUE(match.missing.empty() && match.unexpected.empty())
            << match.missing.size() << " polygons missing, " << match.unexpected.size()
            << " unexpected:\n"
            << listed(match.missing, "missing") << listed(match.unexpected, "unexpected");
    }

    const fs::path objectFile = folder / "object.lwo";
    const PlughostRun object =
        runPlughost({"convert", input.string(), objectFile.string()}, folder.path());
    ASSERT_EQ(object.exitCode, 0) << object.err;
    Scene written;
    ASSERT_TRUE(readLightWaveObject(objectFile.c_str(), written));
    EXPECT_EQ(polygonTotal(written), polygonTotal(reference));

    const PlughostRun refused =
        runPlughost({"--plugin-defaults", "info", input.string()}, folder.path());
    ASSERT_FALSE(refused.crashed()) << refused.err;
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.errorLines(), 1) << refused.err;
    EXPECT_NE(refused.err.find(
                  "this version is not supported (Ostrevan.ini, [Import] ReadVer11=1 reads it)"),
              std::string::npos)
        << refused.err;
}

INSTANTIATE_TEST_SUITE_P(Documents, Ver11Conversion, testing::ValuesIn(ver11Files()),
                         [](const testing::TestParamInfo<Ver11File>& info) {
                             return info.param.testName;
                         });

TEST(Ver11Corpus, HoldsTheSeventeenDocuments) {
    int count = 0;
    for (const CorpusFile& file : metasequoiaFiles()) count += isVer11(file.path);
    EXPECT_EQ(count, 17);
}

TEST(Ver11Names, Utf8NamesShowAsTheHostShowsThem) {
    // Stored in Shift-JIS, shown in UTF-8; the character with no Shift-JIS form became '_'.
    ScratchFolder folder("ver11_names");
    const PlughostRun run =
        runPlughost({"info", (fixtures / "utf8_names.mqo").string()}, folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* shown :
         {"\"表のソ\"", "\"マ}\"", "\"__box\"", "\"ソファ表\"", "\"マット\"", "テクスチャ.png"})
        EXPECT_NE(run.out.find(shown), std::string::npos) << shown << " in\n" << run.out;
}

}  // namespace
