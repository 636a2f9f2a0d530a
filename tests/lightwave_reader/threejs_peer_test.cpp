// Every LWO3 object of the corpus read by us and by three.js's LightWave loader, run under node as
// a black box (tests/peers/threejs/lwo_summary.mjs prints what it made). Compared per file: the
// layers (vertices and triangles, in any order), the surfaces the polygons use, which of them
// have a colour image and which image, and that a surface whose image uses a UV map has texture
// coordinates on both sides.
//
// The loader is a peer, not the reference: where it and the file's bytes disagree, the bytes
// decide. Its known faults on LWO3 do not touch what is compared here: it keeps the zeros behind
// an image node's UV map name (we compare whether a map is used, not its name), it can give a
// surface's image node the file of whichever clip it read last (on these files that is the
// surface's own image), and it shows white where a colour sits under an image (colours are not
// compared). It draws a layer of only points or only two-point lines as points or lines, where
// the host gets an empty mesh (such polygons make no triangles): those layers are compared by
// their vertices only. Its meshes always carry texture coordinates, so only the direction "our
// surface uses a UV map, so the loader's layer has coordinates" is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "lightwave/object_reader.h"

namespace {

namespace fs = std::filesystem;

struct Layer {
    bool mesh = true;  // false: drawn as points or lines
    long long vertices = 0, triangles = 0;
    bool operator<(const Layer& o) const {
        return std::tie(mesh, vertices, triangles) < std::tie(o.mesh, o.vertices, o.triangles);
    }
    bool operator==(const Layer& o) const { return !(*this < o) && !(o < *this); }
};

struct Summary {
    std::multiset<Layer> layers;
    std::map<std::string, std::string> images;  // surface name -> colour image file ("" none)
    std::set<std::string> uvMapped;             // surfaces whose image uses a UV map (ours)
    std::set<std::string>
        texturedLayersOf;  // surfaces on a layer with texture coordinates (theirs)
};

bool run(const std::string& command, std::string& output) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    return pclose(pipe) == 0;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    std::string part;
    while (std::getline(in, part, '\t')) parts.push_back(part);
    if (!line.empty() && line.back() == '\t') parts.emplace_back();
    return parts;
}

Summary summarizeTheirs(const std::string& output) {
    Summary s;
    std::stringstream in(output);
    std::string line;
    std::vector<bool> meshHasUv;
    std::vector<bool> isMesh;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = fields(line);
        if (f.size() == 5 && f[0] == "layer") {
            Layer layer;
            layer.mesh = f[1] == "Mesh";
            layer.vertices = std::stoll(f[2]);
            layer.triangles = std::stoll(f[3]);
            s.layers.insert(layer);
            isMesh.push_back(layer.mesh);
            meshHasUv.push_back(f[4] == "1");
        } else if (f.size() == 4 && f[0] == "surface") {
            const std::size_t layer = std::stoul(f[1]);
            if (layer >= isMesh.size() || !isMesh[layer])
                continue;  // points and lines use no surface here
            s.images[f[2]] = f[3];
            if (meshHasUv[layer]) s.texturedLayersOf.insert(f[2]);
        }
    }
    return s;
}

Summary summarizeOurs(const Scene& scene) {
    Summary s;
    for (int o = 0; o < scene.objectCount; ++o) {
        const SceneObject& object = scene.objects[o];
        Layer layer;
        layer.vertices = object.pointCount;
        for (int p = 0; p < object.polygonCount; ++p) {
            const MeshPolygon& polygon = object.polygons[p];
            layer.triangles += polygon.cornerCount - 2;
            if (polygon.material < 0) continue;
            const Material& material = scene.materials[polygon.material];
            const int texture = material.textureSlots[0];
            s.images[material.name] = texture >= 0 ? scene.textures[texture].name : "";
            if (texture >= 0 && material.projection == 0 && polygon.cornerUvs[0] >= 0)
                s.uvMapped.insert(material.name);
        }
        // A layer the reader leaves without polygons held only points or lines.
        layer.mesh = object.polygonCount > 0;
        s.layers.insert(layer);
    }
    return s;
}

std::string listed(const std::multiset<Layer>& layers) {
    std::string text;
    for (const Layer& l : layers)
        text += (l.mesh ? " mesh " : " points/lines ") + std::to_string(l.vertices) + " vertices " +
                std::to_string(l.triangles) + " triangles;";
    return text;
}

TEST(ThreeJsPeer, Lwo3CorpusReadsLikeThreeJsReadsIt) {
    std::string version;
    if (!run("node --version 2>/dev/null", version))
        GTEST_SKIP()
            << "node is not installed: the comparison with three.js's LightWave loader is skipped";
    const fs::path script = fs::path(THREEJS_PEER_DIR) / "lwo_summary.mjs";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(SUITE_CORPUS_DIR) / "lwo3"))
        if (entry.path().extension() == ".lwo") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 24u);

    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::string output;
        if (!run("node '" + script.string() + "' '" + file.string() + "' 2>&1", output)) {
            if (output.find("three.js is not installed") != std::string::npos)
                GTEST_SKIP() << output;
            FAIL() << "three.js could not read the file: " << output;
        }
        Scene scene;
        ASSERT_TRUE(readLightWaveObject(file.c_str(), scene, LightWaveReadOptions{true}));
        const Summary ours = summarizeOurs(scene), theirs = summarizeTheirs(output);

        EXPECT_TRUE(ours.layers == theirs.layers)
            << "ours:" << listed(ours.layers) << "\nthree.js:" << listed(theirs.layers);
        EXPECT_EQ(ours.images, theirs.images);
        for (const std::string& surface : ours.uvMapped)
            EXPECT_EQ(theirs.texturedLayersOf.count(surface), 1u) << surface;
    }
}

}  // namespace
