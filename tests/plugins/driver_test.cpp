// The export and import operations of the four plug-ins, called as the host calls them on the
// stand-in host scene: the redraw they ask for, the selection option and the current directory
// an import leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/last_error.h"
#include "platform/platform.h"
#include "plugin_library.h"
#include "sdk/host_scene.h"
#include "sdk/plugin_api.h"

namespace fs = std::filesystem;

namespace {

// A node holding one triangle.
INode* addTriangleNode(HostScene& host, const char* name) {
    TriObject* object = CreateNewTriObject();
    Mesh& mesh = object->GetMesh();
    mesh.setNumVerts(3);
    mesh.setVert(0, Point3(0, 0, 0));
    mesh.setVert(1, Point3(1, 0, 0));
    mesh.setVert(2, Point3(0, 1, 0));
    mesh.setNumFaces(1);
    mesh.faces[0].setVerts(0, 1, 2);
    mesh.faces[0].setEdgeVisFlags(1, 1, 1);
    INode* node = host.CreateNode(name);
    node->SetObjectRef(object);
    return node;
}

std::vector<std::string> nodeNames(HostScene& host) {
    std::vector<std::string> names;
    for (INode* node : host.NodesInOrder()) names.push_back(node->GetName());
    std::sort(names.begin(), names.end());
    return names;
}

void writeFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// A folder of the test's own, made the current directory for the test and left afterwards.
class DriverTest : public testing::Test {
  protected:
    void SetUp() override {
        start_ = fs::current_path();
        folder_ = fs::temp_directory_path() /
                  ("driver_test_" + std::to_string(::getpid()) + "_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::current_path(folder_);
    }
    void TearDown() override {
        fs::current_path(start_);
        fs::remove_all(folder_);
    }
    fs::path start_, folder_;
};

// Two root nodes, the first selected; the host's clock stands at `time`.
void fillExportScene(HostScene& host, TimeValue time) {
    host.SetTime(time);
    addTriangleNode(host, "kept")->SetSelected(true);
    addTriangleNode(host, "other")->SetSelected(false);
}

// The names of the objects a written file holds: the scene file's object files, or the layers
// that the object importer makes nodes of.
std::vector<std::string> exportedNames(const fs::path& written) {
    std::vector<std::string> names;
    if (written.extension() == ".lws") {
        for (const auto& entry : fs::directory_iterator(written.parent_path() / "Object"))
            names.push_back(entry.path().stem().string());
    } else {
        PluginLibrary tarnwick(TARNWICK_PATH);
        HostScene host;
        HostImport import(host);
        EXPECT_EQ(tarnwick.importer()->DoImport(written.c_str(), &import, &host), 1);
        delete tarnwick.importer();
        names = nodeNames(host);
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Exporter {
    const char* path;
    const char* extension;
};
const Exporter kExporters[] = {{VELMORA_PATH, ".lws"}, {QUILLOM_PATH, ".lwo"}};

using ExportDriver = DriverTest;

TEST_F(ExportDriver, RedrawsOnceAtTheSceneTimeAfterAWrittenFileOnly) {
    for (const Exporter& e : kExporters) {
        SCOPED_TRACE(e.path);
        PluginLibrary library(e.path);
        ExpInterface unused;
        HostScene host;
        fillExportScene(host, 4800);
        const std::string missingFolder = (folder_ / "missing" / "out").string() + e.extension;
        EXPECT_EQ(library.exporter()->DoExport(missingFolder.c_str(), &unused, &host, FALSE, 0), 0);
        EXPECT_EQ(host.RedrawCount(), 0) << "no redraw after a failed write";

        const std::string good = (folder_ / "out").string() + e.extension;
        EXPECT_EQ(library.exporter()->DoExport(good.c_str(), &unused, &host, FALSE, 0), 1);
        EXPECT_EQ(host.RedrawCount(), 1);
        EXPECT_EQ(host.LastRedrawTime(), 4800);
        EXPECT_EQ(host.LastRedrawFlags(), 8u);  // REDRAW_NORMAL
        delete library.exporter();
    }
}

// Only bit 1 of the option mask asks for the selection; other bits are not read.
TEST_F(ExportDriver, SelectionOnlyIsBitOneOfTheOptions) {
    const std::vector<std::string> all = {"kept", "other"}, selected = {"kept"};
    const std::vector<std::pair<DWORD, std::vector<std::string>>> cases = {
        {0, all},      {1, selected},      {2, all},
        {3, selected}, {0xFFFFFFFEu, all}, {0xFFFFFFFFu, selected}};
    for (const Exporter& e : kExporters) {
        for (const auto& [options, names] : cases) {
            SCOPED_TRACE(testing::Message() << e.path << " options " << options);
            const fs::path out =
                folder_ / std::to_string(options) / (std::string("out") + e.extension);
            fs::create_directories(out.parent_path());
            PluginLibrary library(e.path);
            ExpInterface unused;
            HostScene host;
            fillExportScene(host, 0);
            ASSERT_EQ(library.exporter()->DoExport(out.c_str(), &unused, &host, FALSE, options), 1);
            delete library.exporter();
            EXPECT_EQ(exportedNames(out), names);
        }
    }
}

// Big-endian words of an LWO2 file.
std::string u2(unsigned v) { return {char(v >> 8), char(v & 0xFF)}; }
std::string u4(std::uint32_t v) { return u2(v >> 16) + u2(v & 0xFFFF); }
std::string chunk(const char* id, const std::string& content) {
    return id + u4(std::uint32_t(content.size())) + content;
}

// An LWO2 object of one triangle, (0, 0, 0), (1, 0, 0), (0, 1, 0).
std::string triangleObject() {
    const std::uint32_t one = 0x3F800000;  // 1.0 as F4
    const std::string points =
        u4(0) + u4(0) + u4(0) + u4(one) + u4(0) + u4(0) + u4(0) + u4(one) + u4(0);
    const std::string body =
        "LWO2" + chunk("PNTS", points) + chunk("POLS", "FACE" + u2(3) + u2(0) + u2(1) + u2(2));
    return "FORM" + u4(std::uint32_t(body.size())) + body;
}

// A Metasequoia document of one triangle.
const char* const kTriangleDocument =
    "Metasequoia Document\nFormat Text Ver 1.0\n\n"
    "Object \"tri\" {\n\tvertex 3 {\n\t\t0 0 0\n\t\t100 0 0\n\t\t0 100 0\n\t}\n"
    "\tface 1 {\n\t\t3 V(0 1 2)\n\t}\n}\nEof\n";

struct Importer {
    const char* path;
    const char* extension;
    std::string document;
};

using ImportDriver = DriverTest;

TEST_F(ImportDriver, AReadFileMakesItsFolderCurrentAFailedOneChangesNothing) {
    const Importer importers[] = {{TARNWICK_PATH, ".lwo", triangleObject()},
                                  {OSTREVAN_PATH, ".mqo", kTriangleDocument}};
    for (const Importer& i : importers) {
        SCOPED_TRACE(i.path);
        PluginLibrary library(i.path);
        SceneImport* importer = library.importer();
        const auto import = [&](const std::string& name, const fs::path& from) {
            fs::current_path(from);
            HostScene host;
            HostImport imports(host);
            const int result = importer->DoImport(name.c_str(), &imports, &host, FALSE);
            EXPECT_EQ(host.NodesInOrder().empty(), result == 0)
                << name << ": nodes only from a read file";
            return result;
        };
        const std::string file = std::string("model") + i.extension;
        writeFile(folder_ / "sub" / file, i.document);
        writeFile(folder_ / file, i.document);
        writeFile(folder_ / "broken" / file, "neither an object nor a document\n");
        // On this system a backslash is an ordinary byte of a file name, never a separator.
        const std::string backslashed = std::string("a\\b") + i.extension;
        writeFile(folder_ / "sub" / backslashed, i.document);

        struct Case {
            std::string name;
            fs::path from;
            int result;
            fs::path current;  // afterwards
        };
        const std::vector<Case> cases = {
            {"sub/" + file, folder_, 1, folder_ / "sub"},
            {(folder_ / "sub" / file).string(), folder_ / "broken", 1, folder_ / "sub"},
            {"../" + file, folder_ / "sub", 1, folder_},  // the folder as named: "../"
            {file, folder_ / "sub", 1,
             folder_ / "sub"},  // no folder in the name: none is made current
            {"sub/" + backslashed, folder_, 1, folder_ / "sub"},
            {"broken/" + file, folder_, 0, folder_},
            {"missing/" + file, folder_, 0, folder_},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(import(c.name, c.from), c.result) << c.name;
            EXPECT_TRUE(fs::equivalent(fs::current_path(), c.current))
                << c.name << " left " << fs::current_path();
        }
        delete importer;
    }
}

std::vector<std::string> debugLines;
void recordDebugLine(const char* text) { debugLines.emplace_back(text); }

// The newer formats each importer reads only when its settings file, in the folder the host names
// as its plug-in configuration folder, turns them on.
TEST_F(ImportDriver, NewerFormatsAreRefusedUnlessTheSettingsFileTurnsThemOn) {
    std::string lwo3 = triangleObject();
    lwo3.replace(8, 4, "LWO3");
    std::string ver11 = kTriangleDocument;
    ver11.replace(ver11.find("1.0"), 3, "1.1");
    struct Case {
        const char* library;
        const char* settingsFile;
        const char* key;
        std::string file;
        const char* reason;
    };
    const Case cases[] = {
        {TARNWICK_PATH, "Tarnwick.ini", "ReadLWO3", lwo3,
         "a LightWave LWO3 object: this version is not supported (Tarnwick.ini, [Import] "
         "ReadLWO3=1 reads it)"},
        {OSTREVAN_PATH, "Ostrevan.ini", "ReadVer11", ver11,
         "a Metasequoia \"Format Text Ver 1.1\" document: this version is not supported "
         "(Ostrevan.ini, [Import] "
         "ReadVer11=1 reads it)"},
    };
    setDebugOutput(recordDebugLine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        PluginLibrary library(c.library);
        SceneImport* importer = library.importer();
        writeFile(folder_ / "model", c.file);
        const fs::path settings = folder_ / "plugcfg" / c.settingsFile;
        struct Setting {
            const char* folder;    // "": the host names no configuration folder
            const char* contents;  // null: no settings file
            const char* debugLine;
        } settingsCases[] = {
            {"", nullptr, nullptr},
            {"plugcfg", nullptr, nullptr},
            {"plugcfg", "[Import]\n", nullptr},
            {"plugcfg", "[Import]\nKEY=0\n", nullptr},
            {"plugcfg", "[Import]\nKEY=maybe\n", "=maybe is neither 1 nor 0, taken as 0\n"},
        };
        for (const Setting& s : settingsCases) {
            std::string contents = s.contents ? s.contents : "";
            if (contents.find("KEY") != std::string::npos)
                contents.replace(contents.find("KEY"), 3, c.key);
            fs::remove(settings);
            if (s.contents) writeFile(settings, contents);
            HostScene host;
            host.SetPluginConfigFolder(*s.folder ? (folder_ / s.folder).string() : "");
            HostImport imports(host);
            debugLines.clear();
            clearLastFailure();
            EXPECT_EQ(
                importer->DoImport((folder_ / "model").string().c_str(), &imports, &host, FALSE), 0)
                << contents;
            EXPECT_STREQ(lastFailure(), c.reason) << contents;
            if (s.debugLine) {
                ASSERT_EQ(debugLines.size(), 1u) << contents;
                EXPECT_EQ(debugLines[0], settings.string() + ": " + c.key + s.debugLine);
            } else {
                EXPECT_TRUE(debugLines.empty()) << contents;
            }
        }
        // The switch set to 1 reads the file.
        writeFile(settings, std::string("[Import]\n") + c.key + "=1\n");
        HostScene host;
        host.SetPluginConfigFolder((folder_ / "plugcfg").string());
        HostImport imports(host);
        EXPECT_EQ(importer->DoImport((folder_ / "model").string().c_str(), &imports, &host, FALSE),
                  1)
            << lastFailure();
        EXPECT_EQ(host.NodesInOrder().size(), 1u);
        delete importer;
    }
    setDebugOutput(nullptr);
}

// What the host's progress bar is told: each stage of a call, then that stage's percentage.
class RecordedProgress : public ProgressDisplay {
  public:
    void show(const std::string& task, const std::string& stage, int percent) override {
        if (!stage.empty()) reports.push_back({task + ": " + stage, percent});
    }
    void hide() override {}
    std::vector<std::pair<std::string, int>> reports;  // stage, percent (-1: none told)
};

// A Metasequoia document of `objects` grids of 20 x 20 quads, about 25 KiB each.
std::string gridsDocument(int objects) {
    std::string text = "Metasequoia Document\nFormat Text Ver 1.0\n\n";
    for (int o = 0; o < objects; ++o) {
        text += "Object \"grid" + std::to_string(o) + "\" {\n\tvertex 441 {\n";
        for (int y = 0; y <= 20; ++y)
            for (int x = 0; x <= 20; ++x)
                text += "\t\t" + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(o) + "\n";
        text += "\t}\n\tface 400 {\n";
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const int a = y * 21 + x;
                text += "\t\t4 V(" + std::to_string(a) + " " + std::to_string(a + 1) + " " +
                        std::to_string(a + 22) + " " + std::to_string(a + 21) + ")\n";
            }
        text += "\t}\n}\n";
    }
    return text + "Eof\n";
}

// Per stage in the order shown: the percentages told, in several steps that rise to 100.
void expectStagesRiseToTheWhole(const std::vector<std::pair<std::string, int>>& reports,
                                const std::vector<std::string>& stages) {
    std::vector<std::string> shown;
    std::map<std::string, std::vector<int>> percents;
    for (const auto& [stage, percent] : reports) {
        if (shown.empty() || shown.back() != stage) shown.push_back(stage);
        if (percent >= 0) percents[stage].push_back(percent);
    }
    EXPECT_EQ(shown, stages);
    for (const std::string& stage : stages) {
        SCOPED_TRACE(stage);
        const std::vector<int>& told = percents[stage];
        ASSERT_FALSE(told.empty());
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
        EXPECT_GE(told.front(), 0);
        EXPECT_EQ(told.back(), 100);
        EXPECT_GE(told.size(), 3u) << "told in steps, not only at the end";
    }
}

TEST_F(ImportDriver, EveryStageTellsItsPercentageUpToTheWhole) {
    writeFile(folder_ / "grids.mqo", gridsDocument(48));  // over 1 MiB: read in several blocks
    PluginLibrary ostrevan(OSTREVAN_PATH);
    HostScene host;
    RecordedProgress progress;
    host.SetProgressDisplay(&progress);
    HostImport import(host);
    ASSERT_EQ(ostrevan.importer()->DoImport((folder_ / "grids.mqo").c_str(), &import, &host), 1);
    delete ostrevan.importer();
    expectStagesRiseToTheWhole(progress.reports,
                               {"Import: reading", "Import: building the host scene"});

    for (const Exporter& e : kExporters) {
        SCOPED_TRACE(e.path);
        PluginLibrary library(e.path);
        ExpInterface unused;
        RecordedProgress exported;
        host.SetProgressDisplay(&exported);
        const std::string out = (folder_ / "out").string() + e.extension;
        ASSERT_EQ(library.exporter()->DoExport(out.c_str(), &unused, &host, FALSE, 0), 1);
        delete library.exporter();
        expectStagesRiseToTheWhole(exported.reports,
                                   {"Export: capturing the scene", "Export: writing"});
    }
}

}  // namespace
