#include "fuzz/pipeline/pipeline_checks.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

#include "host/capture.h"
#include "host/mesh_builder.h"
#include "lightwave/lwo2_reader.h"
#include "lightwave/lwo2_write_parts.h"
#include "lightwave/lwo2_writer.h"
#include "lightwave/lws_writer.h"
#include "lightwave/object_reader.h"
#include "metasequoia/mqo_reader.h"
#include "passes/import_cleanup.h"
#include "sdk/host_scene.h"

namespace {

std::string countText(const char* what, int object, long long expected, long long actual) {
    return std::string(what) + " of layer " + std::to_string(object) + ": expected " +
           std::to_string(expected) + ", read back " + std::to_string(actual);
}

// The polygons of a converted scene as its writer lays them out (large ones as fans of pieces),
// cleaned up as a reader cleans what it reads: the polygon count each layer must read back with.
std::vector<int> writtenPolygonCounts(const Scene& converted) {
    Scene pieces;
    for (int o = 0; o < converted.objectCount; ++o) {
        const SceneObject& object = converted.objects[o];
        const int copy = pieces.addObject("piece");
        for (const WrittenPolygon& piece : writtenPolygons(object)) {
            const int p = pieces.objects[copy].addPolygon(piece.count);
            MeshPolygon& polygon = pieces.objects[copy].polygons[p];
            for (int i = 0; i < piece.count; ++i)
                polygon.cornerPoints[i] =
                    object.polygons[piece.polygon].cornerPoints[sourceCorner(piece, i)];
        }
    }
    removeDegeneratePolygons(pieces);
    std::vector<int> counts;
    for (int o = 0; o < pieces.objectCount; ++o) counts.push_back(pieces.objects[o].polygonCount);
    return counts;
}

}  // namespace

bool readEitherFormat(const std::uint8_t* data, std::size_t size, Scene& scene) {
    // LWO3 objects, Ver 1.1 documents and .mqoz archives are read as a host with plughost's
    // settings reads them.
    if (size >= 4 && std::memcmp(data, "FORM", 4) == 0)
        return readLightWaveObjectMemory(data, size, scene, LightWaveReadOptions{true});
    const MqoReadOptions options{true};
    const char* text = reinterpret_cast<const char*>(data);
    static const char header[] = "Metasequoia Document\nFormat Text Ver 1.1\n";
    static const char firstLine[] = "Metasequoia Document";
    if ((size >= sizeof firstLine - 1 && std::memcmp(text, firstLine, sizeof firstLine - 1) == 0) ||
        (size >= 2 && std::memcmp(text, "PK", 2) == 0))
        return readMqoDocument(text, size, scene, options);
    const std::string document = header + std::string(text, size);
    return readMqoDocument(document.data(), document.size(), scene, options);
}

bool importAndCapture(const std::uint8_t* data, std::size_t size, Scene& captured) {
    Scene read;
    if (!readEitherFormat(data, size, read)) return false;
    HostScene host;
    HostImport import(host);
    buildHostSceneConsuming(read, &import, &host);
    captureScene(captured, &host);
    return true;
}

std::string checkObjectConversion(const std::uint8_t* data, std::size_t size) {
    Scene captured;
    if (!importAndCapture(data, size, captured)) return "";
    Scene converted;
    converted.copyFrom(captured);
    MemorySink encoded;
    if (!encodeLwo2Consuming(converted, encoded)) return "the captured scene could not be encoded";
    const std::vector<std::uint8_t>& file = encoded.bytes;

    Scene back;
    if (!readLwo2Memory(file.data(), file.size(), back))
        return "the written object does not read back";
    if (back.objectCount != captured.objectCount)
        return "layers: expected " + std::to_string(captured.objectCount) + ", read back " +
               std::to_string(back.objectCount);
    const std::vector<int> polygons = writtenPolygonCounts(converted);
    for (int o = 0; o < back.objectCount; ++o) {
        if (back.objects[o].pointCount != captured.objects[o].pointCount)
            return countText("points", o, captured.objects[o].pointCount,
                             back.objects[o].pointCount);
        if (back.objects[o].polygonCount != polygons[std::size_t(o)])
            return countText("polygons", o, polygons[std::size_t(o)], back.objects[o].polygonCount);
    }
    return "";
}

namespace {

// The object file names the scene text loads, in order ("Object\NAME.lwo" gives NAME.lwo).
std::vector<std::string> loadedObjectFiles(const std::string& scenePath) {
    std::ifstream in(scenePath, std::ios::binary);
    std::vector<std::string> files;
    static const std::string keyword = "LoadObjectLayer 1 Object\\";
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, keyword.size(), keyword) == 0)
            files.push_back(line.substr(keyword.size()));
    }
    return files;
}

std::string sceneExportProblem(const Scene& captured, const std::string& folder, bool written) {
    namespace fs = std::filesystem;
    const std::string scenePath = folder + "/scene.lws";
    if (!written) {
        // A failed export leaves nothing: no scene, no object file, no temporary file.
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) return "a failed export left " + entry.path().string();
        return "";
    }
    const std::vector<std::string> files = loadedObjectFiles(scenePath);
    if (int(files.size()) != captured.objectCount)
        return "objects loaded: expected " + std::to_string(captured.objectCount) +
               ", the scene loads " + std::to_string(files.size());
    for (const std::string& name : files) {
        const std::string path = folder + "/Object/" + name;
        Scene object;
        if (!fs::is_regular_file(path)) return "the scene loads a missing file " + name;
        if (!readLightWaveObject(path.c_str(), object))
            return "the loaded object " + name + " does not read back";
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().find(".lwtmp-") != std::string::npos)
            return "a temporary file was left: " + entry.path().string();
    return "";
}

}  // namespace

std::string checkSceneExport(const std::uint8_t* data, std::size_t size,
                             const std::string& folder) {
    Scene captured;
    if (!importAndCapture(data, size, captured)) return "";
    const std::string scenePath = folder + "/scene.lws";
    const bool written = writeLwsFile(scenePath.c_str(), captured);
    const std::string problem = sceneExportProblem(captured, folder, written);
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    return problem;
}
