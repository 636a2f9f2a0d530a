// The info command as a user reads it: the line naming each file's format, the box around each
// node, the totals, and the same account as JSON, parsed back and held against the text.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "plughost_runner.h"
#include "scratch_test.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

const fs::path corpus = SUITE_CORPUS_DIR;
const fs::path demoDocument = fs::path(SUITE_SOURCE_DIR) / "examples" / "demo.mqo";

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string grouped(std::uintmax_t n) {
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

using InfoCommand = ScratchTest;

TEST_F(InfoCommand, TheFirstLineNamesTheFormatTheSizeAndTheImporter) {
    struct Case {
        fs::path file;
        std::string format, importer;
    };
    const Case cases[] = {
        {corpus / "lwo2" / "assimp_boxuv.lwo", "LWO2", "Tarnwick.dli"},
        {corpus / "lwob" / "nangtani_lwob_box0_5.lwo", "LWOB", "Tarnwick.dli"},
        {corpus / "lwo3" / "sciecode_Cube00-Basic.lwo", "LWO3", "Tarnwick.dli"},
        {demoDocument, "Metasequoia Ver 1.0", "Ostrevan.dli"},
    };
    for (const Case& c : cases) {
        const PlughostRun run = runPlughost({"info", c.file.string()}, folder_.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(linesOf(run.out).at(0), c.file.string() + ": " + c.format + ", " +
                                              grouped(fs::file_size(c.file)) + " bytes, read by " +
                                              c.importer);
    }
    // A LightWave object named .mqo is read by its content, and said to be.
    fs::copy_file(corpus / "lwob" / "nangtani_lwob_box0_5.lwo", folder_ / "box.mqo");
    const PlughostRun renamed = runPlughost({"info", "box.mqo"}, folder_.path());
    EXPECT_EQ(linesOf(renamed.out).at(0), "box.mqo: LWOB, 372 bytes, read by Tarnwick.dli");
}

TEST_F(InfoCommand, EachNodeHasItsBoxInWorldUnitsAndTheTotalsCountTheWholeScene) {
    // A Metasequoia object 4 x 0.5 x 0.4 units (documents are in hundredths), moved by its
    // translation, and its child, moved by its own translation on top.
    put("boxes.mqo",
        "Metasequoia Document\nFormat Text Ver 1.0\n\n"
        "Object \"slab\" {\n\tdepth 0\n\ttranslation 100 0 0\n\tvertex 3 {\n\t\t-100 0 "
        "-20\n\t\t300 50 20\n\t\t300 0 -20\n\t}\n"
        "\tface 1 {\n\t\t3 V(0 1 2)\n\t}\n}\n"
        "Object \"peg\" {\n\tdepth 1\n\ttranslation 0 0 50\n\tvertex 3 {\n\t\t0 0 0\n\t\t10 0 "
        "0\n\t\t0 10 0\n\t}\n"
        "\tface 1 {\n\t\t3 V(0 1 2)\n\t}\n}\nEof\n");
    const PlughostRun run = runPlughost({"info", "boxes.mqo"}, folder_.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> boxes;
    for (const std::string& line : linesOf(run.out))
        if (line.find(" box ") != std::string::npos) boxes.push_back(line);
    // Metasequoia's Y is the host's Z, its Z the host's -Y.
    ASSERT_EQ(boxes.size(), 2u) << run.out;
    EXPECT_EQ(boxes[0], "    box (0, -0.2, 0) to (4, 0.2, 0.5)");
    EXPECT_EQ(boxes[1], "      box (1, -0.5, 0) to (1.1, -0.5, 0.1)");
    EXPECT_EQ(linesOf(run.out).back(),
              "totals: 2 nodes, 6 vertices, 2 faces, 0 materials, 0 textures");

    const PlughostRun demo = runPlughost({"info", demoDocument.string()}, folder_.path());
    EXPECT_EQ(linesOf(demo.out).back(),
              "totals: 3 nodes, 21 vertices, 30 faces, 3 materials, 1 texture");
}

// What the text says of each node: name, vertices, faces and box, in order.
struct NodeFacts {
    std::string name;
    long long vertices = -1, faces = -1;
    std::vector<double> box;
};

std::vector<NodeFacts> nodesOfText(const std::string& text) {
    const std::regex node(R"re(^ +"(.*)"( \(selected\))?$)re");
    const std::regex mesh(R"(^ +mesh: (\d+) vertices, (\d+) faces)");
    const std::regex box(
        R"(^ +box \(([^,]+), ([^,]+), ([^)]+)\) to \(([^,]+), ([^,]+), ([^)]+)\)$)");
    std::vector<NodeFacts> nodes;
    bool inNodes = false;
    for (const std::string& line : linesOf(text)) {
        std::smatch m;
        if (line.rfind("nodes:", 0) == 0) inNodes = true;
        if (line.rfind("materials:", 0) == 0) inNodes = false;
        if (!inNodes) continue;
        if (std::regex_match(line, m, node))
            nodes.push_back({m[1], -1, -1, {}});
        else if (std::regex_search(line, m, mesh)) {
            nodes.back().vertices = std::stoll(m[1]);
            nodes.back().faces = std::stoll(m[2]);
        } else if (std::regex_match(line, m, box))
            for (int i = 1; i <= 6; ++i) nodes.back().box.push_back(std::stod(m[i]));
    }
    return nodes;
}

TEST_F(InfoCommand, JsonParsesAndSaysWhatTheTextSays) {
    for (const fs::path& file :
         {demoDocument, corpus / "lwo2" / "assimp_boxuv.lwo", corpus / "mqo" / "pymeshio_cube.mqo",
          corpus / "lwo3" / "sciecode_Cube02-MultipleLayers.lwo",
          corpus / "mqo" / "mqoparser_hachune_miku01.mqo"}) {
        SCOPED_TRACE(file.string());
        const PlughostRun text = runPlughost({"info", file.string()}, folder_.path());
        const PlughostRun json = runPlughost({"info", "--json", file.string()}, folder_.path());
        ASSERT_EQ(text.exitCode, 0) << text.err;
        ASSERT_EQ(json.exitCode, 0) << json.err;
        EXPECT_EQ(json.err, text.err);           // the same warnings
        const Json doc = Json::parse(json.out);  // throws, failing the test, when it is no JSON

        const std::vector<std::string> lines = linesOf(text.out);
        EXPECT_EQ(lines.at(0), doc["file"]["path"].get<std::string>() + ": " +
                                   doc["file"]["format"].get<std::string>() + ", " +
                                   grouped(doc["file"]["bytes"].get<std::uintmax_t>()) +
                                   " bytes, read by " + doc["file"]["importer"].get<std::string>());
        const std::vector<NodeFacts> nodes = nodesOfText(text.out);
        ASSERT_EQ(nodes.size(), doc["nodes"].size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const Json& n = doc["nodes"][i];
            EXPECT_EQ(nodes[i].name, n["name"].get<std::string>());
            EXPECT_EQ(nodes[i].vertices, n["mesh"]["vertices"].get<long long>());
            EXPECT_EQ(nodes[i].faces, n["mesh"]["faces"].get<long long>());
            std::vector<double> box = n["box"]["min"].get<std::vector<double>>();
            for (double v : n["box"]["max"].get<std::vector<double>>()) box.push_back(v);
            EXPECT_EQ(nodes[i].box, box);
        }
        const Json& t = doc["totals"];
        std::ostringstream totals;
        totals << "totals: " << grouped(t["nodes"].get<std::uintmax_t>())
               << (t["nodes"] == 1 ? " node, " : " nodes, ")
               << grouped(t["vertices"].get<std::uintmax_t>())
               << (t["vertices"] == 1 ? " vertex, " : " vertices, ")
               << grouped(t["faces"].get<std::uintmax_t>())
               << (t["faces"] == 1 ? " face, " : " faces, ")
               << grouped(t["materials"].get<std::uintmax_t>())
               << (t["materials"] == 1 ? " material, " : " materials, ")
               << grouped(t["textures"].get<std::uintmax_t>())
               << (t["textures"] == 1 ? " texture" : " textures");
        EXPECT_EQ(lines.back(), totals.str());
        EXPECT_EQ(t["nodes"].get<std::size_t>(), nodes.size());
        long long vertices = 0;
        for (const NodeFacts& n : nodes) vertices += n.vertices;
        EXPECT_EQ(t["vertices"].get<long long>(), vertices);
        // Each texture line: "  "name" found (material "m")".
        ASSERT_EQ(t["textures"], doc["textures"].size());
        for (const Json& texture : doc["textures"]) {
            const std::string line = "  \"" + texture["file"].get<std::string>() + "\" " +
                                     texture["status"].get<std::string>() + " (material";
            EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return l.rfind(line, 0) == 0; }),
                      lines.end())
                << line;
        }
    }
}

}  // namespace
