// The exact bytes of converted files, pinned by their SHA-256: LightWave objects (LWO2 and LWOB)
// converted to LWO2 and Metasequoia documents converted to LightWave scenes, through the host
// program, from generated scenes and real corpus files. Work on the storage or speed of any stage
// must leave every written byte as it is; a deliberate change of the output records new values.
#include <gtest/gtest.h>
#include <nettle/sha2.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "corpus_files.h"
#include "lightwave/lwo2_writer.h"
#include "plughost_runner.h"

namespace fs = std::filesystem;

namespace {

std::string sha256Of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    sha256_ctx context;
    sha256_init(&context);
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0)
        sha256_update(&context, size_t(in.gcount()), reinterpret_cast<const uint8_t*>(block));
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, sizeof digest, digest);
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : digest) {
        text += hex[byte >> 4];
        text += hex[byte & 15];
    }
    return text;
}

// A grid of quads on two surfaces, one textured, with a texture seam along its last column, a
// concave hexagon and a two-point line: polygons the host splits into triangles and the capture
// merges back.
void writeGeneratedObject(const fs::path& file) {
    Scene scene;
    const int o = scene.addObject("Panel");
    SceneObject& panel = scene.objects[o];
    const int side = 12, row = side + 1;
    for (int y = 0; y < row; ++y)
        for (int x = 0; x < row; ++x) {
            const int p = panel.addPoint();
            panel.points[p].position.set(float(x), float(y), std::sin(float(x * y)) * 0.25f);
            const int uv = panel.addUv();
            panel.uvs[uv].set(float(x) / float(side), float(y) / float(side));
        }
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int corners[4] = {y * row + x, y * row + x + 1, (y + 1) * row + x + 1,
                                    (y + 1) * row + x};
            const int f = panel.addPolygon(4);
            for (int c = 0; c < 4; ++c) {
                panel.polygons[f].cornerPoints[c] = corners[c];
                if (x != side - 1) panel.polygons[f].cornerUvs[c] = corners[c];
            }
            panel.polygons[f].material = (x + y) % 2;
        }
    const float hexagon[6][2] = {{0, 0}, {4, 0}, {4, 3}, {2, 1}, {0, 3}, {-1, 1}};
    const int first = panel.pointCount;
    for (const auto& xy : hexagon) {
        const int p = panel.addPoint();
        panel.points[p].position.set(xy[0], xy[1], -2.0f);
    }
    const int h = panel.addPolygon(6);
    for (int c = 0; c < 6; ++c) panel.polygons[h].cornerPoints[c] = first + c;
    panel.polygons[h].material = 1;
    const int line = panel.addPolygon(2);
    panel.polygons[line].cornerPoints[0] = 0;
    panel.polygons[line].cornerPoints[1] = first;
    panel.polygons[line].material = 0;

    const int plain = scene.addMaterial("Plain");
    scene.materials[plain].color.set(0.8f, 0.3f, 0.2f, 1.0f);
    const int textured = scene.addMaterial("Checker");
    scene.materials[textured].textureSlots[0] = scene.addTexture("checker.png");
    ASSERT_TRUE(writeLwo2File(file.c_str(), scene));
}

// Two materials, a mirrored object with a child, and a third object with per-face colours.
const char* generatedDocument =
    "Metasequoia Document\r\nFormat Text Ver 1.0\r\n\r\n"
    "Material 2 {\r\n"
    "\t\"red\" col(0.900 0.100 0.100 1.000) dif(0.800) amb(0.600) emi(0.000) spc(0.200) "
    "power(5.00)\r\n"
    "\t\"tiles\" col(1.000 1.000 1.000 1.000) dif(0.800) amb(0.600) emi(0.000) spc(0.000) "
    "power(5.00) "
    "tex(\"tiles.png\")\r\n"
    "}\r\n"
    "Object \"hull\" {\r\n\tdepth 0\r\n\tmirror 1\r\n\tmirror_axis 1\r\n\ttranslation 10.0 0.0 "
    "0.0\r\n"
    "\tvertex 6 {\r\n\t\t10 0 -20\r\n\t\t60 0 -20\r\n\t\t60 0 20\r\n\t\t10 0 20\r\n\t\t35 30 "
    "0\r\n\t\t35 -10 0\r\n\t}\r\n"
    "\tface 5 {\r\n"
    "\t\t4 V(0 1 2 3) M(1) UV(0 0 1 0 1 1 0 1)\r\n"
    "\t\t3 V(0 4 1) M(0)\r\n\t\t3 V(1 4 2) M(0)\r\n\t\t3 V(2 4 3) M(1) UV(0 0 0.5 1 1 0)\r\n"
    "\t\t5 V(0 1 5 2 3) M(0)\r\n"
    "\t}\r\n}\r\n"
    "Object \"fin\" {\r\n\tdepth 1\r\n\trotation 0.0 45.0 0.0\r\n"
    "\tvertex 4 {\r\n\t\t0 0 0\r\n\t\t5 0 0\r\n\t\t5 8 0\r\n\t\t0 8 0\r\n\t}\r\n"
    "\tface 2 {\r\n\t\t4 V(0 1 2 3) M(0)\r\n\t\t2 V(0 2)\r\n\t}\r\n}\r\n"
    "Object \"hull\" {\r\n\tdepth 0\r\n\tscale 2.0 2.0 2.0\r\n"
    "\tvertex 3 {\r\n\t\t0 0 0\r\n\t\t1 0 0\r\n\t\t0 1 0\r\n\t}\r\n"
    "\tface 1 {\r\n\t\t3 V(0 1 2) M(1) UV(0 0 1 0 0 1) COL(4278190335 4278255360 "
    "4294901760)\r\n\t}\r\n}\r\n"
    "Eof\r\n";

struct Pinned {
    const char*
        source;  // "generated:object", "generated:document", or a path under the corpus folder
    const char* output;  // file name of the conversion's output
    // Every written file (relative to the output folder, '/'-separated) with its SHA-256, sorted.
    std::vector<std::pair<std::string, std::string>> files;
};

void PrintTo(const Pinned& p, std::ostream* os) { *os << p.source << " to " << p.output; }

const Pinned pinnedConversions[] = {
    {"generated:object",
     "out.lwo",
     {
         {"out.lwo", "943631ef83030634e74ad2c012ed327ba5d4794c40d263f7fabe181d57633290"},
     }},
    {"generated:document",
     "out.lws",
     {
         {"Object/fin.lwo", "9684e98f158d31b76a60ee3f37bab92315c2f2a6a655c2f6c5e8a85943e7de71"},
         {"Object/hull.lwo", "b404f5b02cb17c90a7aa201bd83dd06db06e89f29ae716daa21a3e9a619781ed"},
         {"Object/hull_2.lwo", "25f249192d03b69e768006d0822212374489f270003954665bbf448253613ae8"},
         {"Object/hull_3.lwo", "1bc05231cb31c4a8585db8f716725d855cc0411c33d64042e51f623bd1f19c18"},
         {"out.lws", "37ea5bf0bbd5121b0baaca4f0fb2acad433707b126b2403fdd76c016ca5fc159"},
     }},
    {"examples/demo.mqo",
     "out.lws",
     {
         {"Object/canopy.lwo", "96f78eba76108c5b297f662d93bd6ee321ff44dcfd9f22293a8518cbf07c17a8"},
         {"Object/wing.lwo", "da42e3fc4704feaccddd5a26d9afb4644dba441645d17b35d1d5ea3883a9b7e1"},
         {"Object/wing_2.lwo", "5b0b03e820b531dc25af6482d0b0c6c84220d86007d84d0b3d857b94cee872c4"},
         {"out.lws", "a80b0dab42a70efdc716b2cbafd155db4cdb5b898f9f65ac548970c9f4a1c8fb"},
     }},
    {"lwo2/sciecode_swingSet.lwo",
     "out.lwo",
     {
         // The surface "Canopy" names the map "Texture"; the later maps no surface names no longer
         // overwrite its corners.
         {"out.lwo", "ddb6e112e9b82bad4f58431a875e853205ee028a2ac944c8a0d243e86dbad406"},
     }},
    {"lwo2/assimp_UglyVertexColors.lwo",
     "out.lwo",
     {
         {"out.lwo", "4b0bb086c2606bc8adc1cfff379ca3f31706d33b495a7bd73aff06f78d2ccdcf"},
     }},
    {"lwo2/nangtani_box4-uv-layers.lwo",
     "out.lwo",
     {
         {"out.lwo", "64715b4a0d4b8e9fd5cd50d1143f2189ac12cf2276b9305ff9146e9d9034ba70"},
     }},
    {"lwo2/assimp_hierarchy.lwo",
     "out.lwo",
     {
         {"out.lwo", "f990120d5b8e8ea54c3dbf4a4f6a8fa027a7fb06c2335497b84c27c1599d4afc"},
     }},
    {"lwob/nangtani_lwob_box3-uv-layers.lwo",
     "out.lwo",
     {
         {"out.lwo", "d3010c62b757cb7a6e61f63e2a9ea7e97613f10aa6bcb86dbc3b2387bfbc6a2b"},
     }},
    {"lwob/assimp_lwob_sphere_with_mat_gloss_10pc.lwo",
     "out.lwo",
     {
         {"out.lwo", "2b9a012c956c27cd56730fce442a75cd1769b4d5a34544e8be97c174384fd81f"},
     }},
    {"mqo/glmetaseq_ninja.mqo",
     "out.lws",
     {
         {"Object/armL.lwo", "4490fdb73d455ff728f92db3a83dbdadbf1c904ffd70fe307834022688a2784a"},
         {"Object/armR.lwo", "4ea737be3dfd33849983b6e1dd1b47724c378e9847f6aac451aa0e6dba02abd7"},
         {"Object/bacle.lwo", "3332f302b9aaef447ee35e590a3c4b5dc5766752cb7d4a1f626593c4ba4e8215"},
         {"Object/body-%92p%8D%9C.lwo",
          "10e2a30f61900bdaa09de8dbf733bc8ad60cc6dcef9c5d6cf6adfcf32c5dc5a9"},
         {"Object/earL-%93%AA.lwo",
          "b7283b9aad089da81a8562aa001bbf5da162689084eb581db08e364991c34db0"},
         {"Object/earR-%93%AA.lwo",
          "dd06904a0b1dd49fd5f985d635e2315d2d11b138c9cbe53952fddbc326627dde"},
         {"Object/eyeL.lwo", "181ede6d6c111e5a2385dae7b843246d600ca6a2c34f9948a9f775bf7259ec52"},
         {"Object/eyeR.lwo", "38d378c9389b3e4f69b8d490d6f0d32a149b541918303a92f7b34a132cd9e89d"},
         {"Object/face-%93%AA.lwo",
          "9196eeba736564ca5c14fe679a832709fcf5984fde3ad140217fd340f9c1fcb0"},
         {"Object/footL.lwo", "69d011d35231ef25b8cf3b0b02ef80f70cde4de90bb76af830d3efbac9ac002c"},
         {"Object/footR.lwo", "37b95523625127f6c3f71967033e0e1d10a9ddbaf02daf3fb2a99fb2d2cf69ec"},
         {"Object/headBand.lwo",
          "8645bdd98493142c25b7a49092b4c3eb358b299f4a28fd6951653701ad1d4c85"},
         {"Object/katana-%92p%8D%9C.lwo",
          "ab7697b64bf26caa9ee62149ed87b82ebfa6c06416a69eec1a3522776fa8c8ef"},
         {"Object/saya-%92p%8D%9C.lwo",
          "614c088478776087456cf431de7cc1e1aeb1bd4ff67df68f3bc140d79679af40"},
         {"Object/scarf.lwo", "4a7be9e9d1993035ee4e5fe04b4ea655fbfca122899c0503347fc46c67a28e02"},
         {"Object/scarf2.lwo", "89e730322958afa1272c0cce5f29407cd72c1ce5397c9623bf60b2f7e5937387"},
         {"Object/tail.lwo", "8330cbd83f1545a102a246955880692d97d5854043018080f22ecea2f3ec4c4d"},
         {"out.lws", "d8d86ce00a971427f2e524dbf54052b0717c7a43dde1a65850e1491b9ec06a04"},
     }},
    {"mqo/lsbattle_Phoenix.mqo",
     "out.lws",
     {
         {"Object/bdef_body.lwo",
          "6f1291e5762791465bad51f38b3c8adfe536af2c3fd97ffaea1d9f310fa141b1"},
         {"Object/bdef_hane.lwo",
          "cd60da45b736697ca163b8a9aaf2445f0bc7f711fa1127b2d72781e0f1572841"},
         {"out.lws", "4f42103469c454b0096aa73306c72d6e98a5f7bac58a93e90a3f4fdff3f50670"},
     }},
};

fs::path inputFor(const std::string& source, const ScratchFolder& folder) {
    if (source == "generated:object") {
        const fs::path file = folder / "panel.lwo";
        writeGeneratedObject(file);
        return file;
    }
    if (source == "generated:document") {
        const fs::path file = folder / "ship.mqo";
        std::ofstream(file, std::ios::binary) << generatedDocument;
        return file;
    }
    if (source.rfind("examples/", 0) == 0) return fs::path(SUITE_SOURCE_DIR) / source;
    return fs::path(SUITE_CORPUS_DIR) / source;
}

// A written file's name in printable ASCII: other bytes (Shift-JIS names) as %XX.
std::string printableName(const std::string& name) {
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : name) {
        if (c >= 0x20 && c < 0x7f && c != '%') {
            text += char(c);
        } else {
            text += '%';
            text += hex[c >> 4];
            text += hex[c & 15];
        }
    }
    return text;
}

std::string listing(const std::vector<std::pair<std::string, std::string>>& files) {
    std::ostringstream text;
    for (const auto& [name, hash] : files) text << "{\"" << name << "\", \"" << hash << "\"},\n";
    return text.str();
}

class PinnedOutput : public testing::TestWithParam<Pinned> {};

TEST_P(PinnedOutput, WrittenBytesAreUnchanged) {
    const Pinned& pinned = GetParam();
    ScratchFolder input("pinned_in"), output("pinned_out");
    const fs::path source = inputFor(pinned.source, input);
    ASSERT_TRUE(fs::exists(source)) << source;
    const PlughostRun run =
        runPlughost({"convert", source.string(), (output / pinned.output).string()}, input.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::vector<std::pair<std::string, std::string>> written;
    for (const fs::path& file : filesUnder(output.path()))
        written.emplace_back(printableName(fs::relative(file, output.path()).generic_string()),
                             sha256Of(file));
    EXPECT_EQ(written, pinned.files) << "written now:\n" << listing(written);
}

std::string testName(const testing::TestParamInfo<Pinned>& info) {
    std::string name = info.param.source;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Conversions, PinnedOutput, testing::ValuesIn(pinnedConversions), testName);

}  // namespace
