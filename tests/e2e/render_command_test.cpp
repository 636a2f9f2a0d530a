// The render command as a user runs it: pictures of documents and objects made here, whose
// pixels show orientation, mirrored halves and texture placement; its errors; and every corpus
// file the importers accept drawn without error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "../lightwave_reader/object_bytes.h"
#include "corpus_files.h"
#include "lightwave/object_reader.h"
#include "metasequoia/mqo_reader.h"
#include "plughost_runner.h"
#include "render/image_file.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};
const Rgb kBackground{72, 78, 90};  // the renderer's background

const std::string mqoHeader = "Metasequoia Document\nFormat Text Ver 1.0\n\n";
const std::string mqoEnd = "Eof\n";

// A Metasequoia object block; faces are given as the document writes them (front faces run
// clockwise seen from their front).
std::string mqoObject(const std::string& name, const std::string& extra,
                      const std::string& vertices, int vertexCount, const std::string& faces,
                      int faceCount) {
    return "Object \"" + name + "\" {\n" + extra + "\tvertex " + std::to_string(vertexCount) +
           " {\n" + vertices + "\t}\n\tface " + std::to_string(faceCount) + " {\n" + faces +
           "\t}\n}\n";
}

class RenderCommand : public ScratchTest {
  protected:
    using ScratchTest::put;
    fs::path put(const std::string& name, const Bytes& bytes) {
        return put(name, std::string(bytes.begin(), bytes.end()));
    }
    // Runs plughost in the scratch folder and reads the picture it wrote.
    Image render(const std::vector<std::string>& args) {
        PlughostRun run = runPlughost(args, folder_.path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        Image picture;
        EXPECT_TRUE(readImageFile((folder_ / args.at(2)).string(), picture))
            << args.at(2) << " is no picture";
        return picture;
    }
};

TEST_F(RenderCommand, AMetasequoiaTextureShowsUprightAndUnmirroredOnTheFront) {
    // A square facing the front view, its UVs as Metasequoia counts them (0, 0 at the image's top
    // left), mapped with a 2 x 2 image kept in a folder beside the document.
    Image four(2, 2);
    four.setPixel(0, 0, kRed);
    four.setPixel(1, 0, kGreen);
    four.setPixel(0, 1, kBlue);
    four.setPixel(1, 1, kWhite);
    fs::create_directories(folder_ / "doc" / "maps");
    ASSERT_TRUE(writePngFile((folder_ / "doc" / "maps" / "four.png").string(), four));
    const std::string vertices = "\t\t-100 100 0\n\t\t100 100 0\n\t\t100 -100 0\n\t\t-100 -100 0\n";
    put("doc/square.mqo",
        mqoHeader + "Material 1 {\n\t\"paint\" col(0.2 0.4 0.6 1) tex(\"maps/four.png\")\n}\n" +
            mqoObject("square", "", vertices, 4, "\t\t4 V(0 1 2 3) M(0) UV(0 0 1 0 1 1 0 1)\n", 1) +
            mqoEnd);

    // The paths are relative to where the command runs, not to the document's folder.
    const Image picture = render({"render", "doc/square.mqo", "square.png", "--size", "64"});
    ASSERT_EQ(picture.width(), 64);
    EXPECT_EQ(picture.pixel(16, 16), kRed);
    EXPECT_EQ(picture.pixel(48, 16), kGreen);
    EXPECT_EQ(picture.pixel(16, 48), kBlue);
    EXPECT_EQ(picture.pixel(48, 48), kWhite);
    EXPECT_EQ(picture.pixel(1, 1), kBackground);
}

// Pixels of each colour in the picture, background left out.
std::map<std::array<int, 3>, int> coloursOf(const Image& picture) {
    std::map<std::array<int, 3>, int> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Rgb c = picture.pixel(x, y);
            if (c != kBackground) ++colours[{c.r, c.g, c.b}];
        }
    return colours;
}

const std::array<int, 3> kMagenta{255, 0, 255}, kBlack{0, 0, 0};

TEST_F(RenderCommand, ACubeSeenCornerOnShowsThreeShades) {
    const fs::path cube = fs::path(SUITE_CORPUS_DIR) / "mqo" / "mqoparser_cube02.mqo";
    const Image picture =
        render({"render", cube.string(), "cube.png", "--view", "iso", "--size", "96"});
    const auto colours = coloursOf(picture);
    ASSERT_EQ(colours.size(), 3u) << "one colour per visible face";
    for (const auto& [colour, pixels] : colours)
        EXPECT_GT(pixels, 96 * 96 / 20) << "a face, not a seam";
}

TEST_F(RenderCommand, OfTwoFacesOnTheSameCornersTheOneFacingTheViewerShowsEverywhere) {
    // A red square facing the front and a blue one on the same corners facing the back, in
    // either order in the document.
    const std::string vertices = "\t\t-100 100 0\n\t\t100 100 0\n\t\t100 -100 0\n\t\t-100 -100 0\n";
    const std::string red = "\t\t4 V(0 1 2 3) M(0)\n", blue = "\t\t4 V(3 2 1 0) M(1)\n";
    for (const std::string& faces : {red + blue, blue + red}) {
        put("pair.mqo", mqoHeader +
                            "Material 2 {\n\t\"red\" col(1 0 0 1)\n\t\"blue\" col(0 0 1 1)\n}\n" +
                            mqoObject("pair", "", vertices, 4, faces, 2) + mqoEnd);
        for (const auto& [view, colour] :
             {std::pair<std::string, Rgb>{"front", kRed}, {"back", kBlue}}) {
            const auto colours = coloursOf(
                render({"render", "pair.mqo", "pair.png", "--view", view, "--size", "64"}));
            ASSERT_EQ(colours.size(), 1u) << view << ": mixed pixels";
            EXPECT_EQ(colours.begin()->first, (std::array<int, 3>{colour.r, colour.g, colour.b}))
                << view;
        }
    }
}

// A PNG file of only its signature and header chunk claiming width x height pixels, and a few
// bytes of data: what a header check reads, and nothing a decoder could use.
std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(width) + be32(height) +
           std::string("\x08\x02\x00\x00\x00", 5) + be32(0) + be32(4) + "IDAT" +
           std::string(4, 'x') + be32(0);
}

// Tells whether something opened the FIFO at `path` for reading while it watched: it tries to
// open the writing end without waiting, which succeeds only while a reader has it open (and then
// lets that reader see the end of its input, so that it does not wait for ever).
class FifoWatch {
  public:
    explicit FifoWatch(const fs::path& path)
        : thread_([this, path] {
              while (!stop_) {
                  const int end = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                  if (end >= 0) {
                      opened_ = true;
                      ::close(end);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          }) {}
    ~FifoWatch() { stopped(); }
    bool stopped() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return opened_;
    }

  private:
    std::atomic<bool> stop_{false}, opened_{false};
    std::thread thread_;
};

TEST_F(RenderCommand, ATextureThatIsNotThereOrNotAPictureToDecodeDrawsTheCheckerAndIsNamed) {
    ASSERT_EQ(::mkfifo((folder_ / "pipe.png").c_str(), 0600), 0);
    fs::create_directories(folder_ / "folder.png");
    put("big.png", pngHeaderOnly(16000, 16000));
    put("liar.png", pngHeaderOnly(4000, 4000));
    const std::string label = "plughost: warning: texture '";
    struct Case {
        std::string map, warning;
    };
    const Case cases[] = {
        {"gone.png", label + "gone.png' of material \"m\" is missing"},
        {"pipe.png", label + "pipe.png' of material \"m\" is not a file"},
        {"folder.png", label + "folder.png' of material \"m\" is not a file"},
        {"/dev/zero", label + "/dev/zero' of material \"m\" is not a file"},
        {"big.png",
         label +
             "big.png' of material \"m\" is drawn as missing: it has 16,000 x 16,000 pixels, over "
             "the preview's limit of 8,192 x 8,192"},
        {"liar.png",
         label + "liar.png' of material \"m\" is drawn as missing: its header claims 4,000 x 4,000 "
                 "pixels, more than its 49 bytes can hold"},
    };
    const std::string vertices = "\t\t-100 100 0\n\t\t100 100 0\n\t\t100 -100 0\n\t\t-100 -100 0\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        put("doc.mqo", mqoHeader + "Material 1 {\n\t\"m\" col(0.2 0.4 0.6 1) tex(\"" + c.map +
                           "\")\n}\n" +
                           mqoObject("square", "", vertices, 4,
                                     "\t\t4 V(0 1 2 3) M(0) UV(0 0 1 0 1 1 0 1)\n", 1) +
                           mqoEnd);
        FifoWatch watch(folder_ / "pipe.png");
        const PlughostRun run =
            runPlughost({"render", "doc.mqo", "doc.png", "--size", "64"}, folder_.path());
        EXPECT_FALSE(watch.stopped()) << "the pipe was opened";
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, c.warning + "\n");
        Image picture;
        ASSERT_TRUE(readImageFile((folder_ / "doc.png").string(), picture));
        const auto colours = coloursOf(picture);
        EXPECT_EQ(colours.size(), 2u);
        EXPECT_GT(colours.count(kMagenta), 0u);
        EXPECT_GT(colours.count(kBlack), 0u);
        // --strict makes the warning an error: no picture.
        fs::remove(folder_ / "doc.png");
        EXPECT_EQ(
            runPlughost({"--strict", "render", "doc.mqo", "doc.png"}, folder_.path()).exitCode, 1);
        EXPECT_FALSE(fs::exists(folder_ / "doc.png"));
    }
}

TEST_F(RenderCommand, AMirroredMetasequoiaHalfAppearsOnTheOtherSide) {
    // "plain" (red) at x 100..200, y 0..100; "half" (blue) at x 100..200, y 150..250, mirrored in
    // X.
    auto square = [](float y0) {
        const std::string top = std::to_string(y0 + 100), bottom = std::to_string(y0);
        return "\t\t100 " + top + " 0\n\t\t200 " + top + " 0\n\t\t200 " + bottom + " 0\n\t\t100 " +
               bottom + " 0\n";
    };
    put("mirror.mqo", mqoHeader +
                          "Material 2 {\n\t\"red\" col(1 0 0 1)\n\t\"blue\" col(0 0 1 1)\n}\n" +
                          mqoObject("plain", "", square(0), 4, "\t\t4 V(0 1 2 3) M(0)\n", 1) +
                          mqoObject("half", "\tmirror 1\n\tmirror_axis 1\n", square(150), 4,
                                    "\t\t4 V(0 1 2 3) M(1)\n", 1) +
                          mqoEnd);
    // The scene spans x -200..200 and y 0..250; at 100 x 100 pixels less a 5-pixel margin that is
    // 0.225 pixels a unit around the centre (0, 125): x 150 is column 83, x -150 column 16,
    // y 50 row 66, y 200 row 33.
    const Image picture = render({"render", "mirror.mqo", "mirror.png", "--size", "100"});
    EXPECT_EQ(picture.pixel(83, 66), kRed);
    EXPECT_EQ(picture.pixel(16, 66), kBackground);
    EXPECT_EQ(picture.pixel(83, 33), kBlue);
    EXPECT_EQ(picture.pixel(16, 33), kBlue)
        << "the mirrored copy faces the front as its original does";
}

TEST_F(RenderCommand, ALightWaveObjectAppearsAsInLightWavesFrontView) {
    // A triangle in the XY plane with its right angle at the top right (+X right, +Y up in
    // LightWave's front view), clockwise as LightWave's front faces are.
    Content tags, points, polygons, ptag, surface;
    tags.s0("red");
    points.vec(0, 1, 0).vec(1, 1, 0).vec(1, 0, 0);
    polygons.id4("FACE").u2(3).vx(0).vx(1).vx(2);
    ptag.id4("SURF").vx(0).u2(0);
    surface.s0("red").s0("").sub("COLR", Content().vec(1, 0, 0).vx(0));
    put("corner.lwo",
        objectFile("LWO2", {chunk("TAGS", tags),
                            chunk("LAYR", Content().u2(0).u2(0).vec(0, 0, 0).s0("corner")),
                            chunk("PNTS", points), chunk("POLS", polygons), chunk("PTAG", ptag),
                            chunk("SURF", surface)}));
    const Image front = render({"render", "corner.lwo", "front.png", "--size", "64"});
    EXPECT_EQ(front.pixel(50, 12), kRed);
    EXPECT_EQ(front.pixel(58, 40), kRed);
    EXPECT_EQ(front.pixel(5, 40), kBackground);
    EXPECT_EQ(front.pixel(12, 50), kBackground);
    // From behind, the triangle is at the top left and shows its darker back side.
    const Image back =
        render({"render", "corner.lwo", "back.png", "--size", "64", "--view", "back"});
    EXPECT_EQ(back.pixel(58, 40), kBackground);
    const Rgb behind = back.pixel(5, 40);
    EXPECT_GT(behind.r, 0);
    EXPECT_LT(behind.r, 255);
    EXPECT_EQ(behind.g, 0);
}

TEST_F(RenderCommand, SizeViewAndWireOptions) {
    const std::string demo = (fs::path(SUITE_SOURCE_DIR) / "examples" / "demo.mqo").string();
    const Image standard = render({"render", demo, "standard.png"});
    EXPECT_EQ(standard.width(), 512);
    EXPECT_EQ(standard.height(), 512);
    const Image wide =
        render({"render", demo, "wide.png", "--size", "40x20", "--view", "iso", "--wire"});
    EXPECT_EQ(wide.width(), 40);
    EXPECT_EQ(wide.height(), 20);
    const Image plain = render({"render", demo, "plain.png", "--size", "200", "--view", "top"});
    const Image wire =
        render({"render", demo, "wire.png", "--wire", "--size", "200", "--view", "top"});
    int edgePixels = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) edgePixels += wire.pixel(x, y) != plain.pixel(x, y) ? 1 : 0;
    EXPECT_GT(edgePixels, 200) << "--wire draws edges over the faces";
}

TEST_F(RenderCommand, AConvertedDocumentDrawsAsTheDocumentDoes) {
    // The demo document (textured, mirrored, a child object) against the one LightWave object it
    // converts to, read back by the other importer, its image beside it.
    const fs::path examples = fs::path(SUITE_SOURCE_DIR) / "examples";
    fs::copy_file(examples / "checker.png", folder_ / "checker.png");
    PlughostRun convert =
        runPlughost({"convert", (examples / "demo.mqo").string(), "demo.lwo"}, folder_.path());
    ASSERT_EQ(convert.exitCode, 0) << convert.err;
    const std::vector<std::string> options = {"--size", "160x120", "--view", "iso", "--wire"};
    std::vector<std::string> document = {"render", (examples / "demo.mqo").string(),
                                         "document.png"};
    std::vector<std::string> object = {"render", "demo.lwo", "object.png"};
    document.insert(document.end(), options.begin(), options.end());
    object.insert(object.end(), options.begin(), options.end());
    const Image before = render(document), after = render(object);
    int differing = 0, textured = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            differing += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
            // The checker's teal squares: green and blue alike, well above red (the canopy's
            // blue is always far above its green).
            const Rgb p = before.pixel(x, y);
            textured += p.g > p.r + 40 && p.b < p.g + 40 ? 1 : 0;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(textured, 100) << "the checker image was found and drawn";
}

TEST_F(RenderCommand, FailuresExitWithOneLineAndWriteNoPicture) {
    const std::string demo = (fs::path(SUITE_SOURCE_DIR) / "examples" / "demo.mqo").string();
    put("points.mqo",
        mqoHeader + mqoObject("dots", "", "\t\t0 0 0\n\t\t1 1 1\n", 2, "", 0) + mqoEnd);
    fs::create_directories(folder_ / "taken.png");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {{"render", "points.mqo", "out.png"},
         1,
         "nothing to draw: the host scene made from 'points.mqo' has no triangles"},
        {{"render", demo, "missing/out.png"}, 1, "cannot write 'missing/out.png'"},
        {{"render", demo, "taken.png"}, 1, "cannot write 'taken.png'"},
        {{"render", "absent.mqo", "out.png"}, 1, "Ostrevan.dli could not import"},
        {{"render", demo, "out.jpg"}, 2, "does not end in .png"},
        {{"render", demo}, 2, "OUTPUT is required"},
        {{"render", demo, "out.png", "--size", "0"}, 2, "--size takes W or WxH"},
        {{"render", demo, "out.png", "--size", "8193"}, 2, "--size takes W or WxH"},
        {{"render", demo, "out.png", "--size", "64x"}, 2, "--size takes W or WxH"},
        {{"render", demo, "out.png", "--size", "-5"}, 2, "--size takes W or WxH"},
        {{"render", demo, "out.png", "--size"}, 2, "--size: 1 required"},
        {{"render", demo, "out.png", "--view", "sideways"}, 2, "unknown view 'sideways'"},
        {{"render", demo, "out.png", "--shade"}, 2, "unknown option '--shade' for render"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        PlughostRun run = runPlughost(c.args, folder_.path());
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.errorLines(), 1) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(folder_ / "out.png"));
        EXPECT_FALSE(fs::exists(folder_ / "missing"));
    }
}

// Triangles an import of the file makes: polygons of three or more corners. -1 when the reader
// refuses the file. Both readers read what plughost's shipped settings read (LWO3, Ver 1.1).
int triangleCount(const fs::path& file, bool lightWave) {
    Scene scene;
    if (!(lightWave ? readLightWaveObject(file.c_str(), scene, HostReadOptions)
                    : readMqoFile(file.c_str(), scene, MqoReadOptions{true})))
        return -1;
    int triangles = 0;
    for (int o = 0; o < scene.objectCount; ++o)
        for (int p = 0; p < scene.objects[o].polygonCount; ++p)
            triangles += std::max(0, scene.objects[o].polygons[p].cornerCount - 2);
    return triangles;
}

struct CorpusCase {
    CorpusFile file;
    bool lightWave;
};

void PrintTo(const CorpusCase& c, std::ostream* out) { PrintTo(c.file, out); }

std::vector<CorpusCase> corpusCases() {
    std::vector<CorpusCase> cases;
    for (const CorpusFile& f : lightWaveObjectFiles()) cases.push_back({f, true});
    for (const CorpusFile& f : metasequoiaFiles()) cases.push_back({f, false});
    return cases;
}

class RenderCorpus : public testing::TestWithParam<CorpusCase> {};

TEST_P(RenderCorpus, EveryAcceptedFileIsDrawn) {
    ScratchFolder folder("render_" + GetParam().file.testName);
    const fs::path input =
        withExtension(GetParam().file.path, GetParam().lightWave ? ".lwo" : ".mqo", folder.path());
    const int triangles = triangleCount(input, GetParam().lightWave);
    PlughostRun run = runPlughost(
        {"render", input.string(), "picture.png", "--size", "48", "--view", "iso", "--wire"},
        folder.path());
    ASSERT_FALSE(run.crashed()) << run.err;
    if (triangles <= 0) {
        EXPECT_EQ(run.exitCode, 1)
            << (triangles < 0 ? "a refused file" : "a file without triangles");
        EXPECT_EQ(run.errorLines(), 1) << run.err;
        return;
    }
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Image picture;
    ASSERT_TRUE(readImageFile((folder / "picture.png").string(), picture));
    ASSERT_EQ(picture.width(), 48);
    int drawn = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) drawn += picture.pixel(x, y) != kBackground ? 1 : 0;
    EXPECT_GT(drawn, 0) << triangles << " triangles drew nothing";
}

INSTANTIATE_TEST_SUITE_P(Corpus, RenderCorpus, testing::ValuesIn(corpusCases()),
                         [](const testing::TestParamInfo<CorpusCase>& info) {
                             return (info.param.lightWave ? "lwo_" : "mqo_") +
                                    info.param.file.testName;
                         });

}  // namespace
