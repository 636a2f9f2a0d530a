#include "lightwave/lwo2_writer.h"

#include <cstdint>
#include <new>
#include <string>

#include "lightwave/lwo2_write_parts.h"
#include "lightwave/staged_files.h"
#include "model/stage_progress.h"
#include "passes/axes.h"
#include "passes/cleanup.h"
#include "passes/hierarchy.h"
#include "platform/last_error.h"

namespace {

// LightWave's conventions: every polygon has a surface, free edges are two-point polygons, the
// opposite winding, v counted from the bottom of the image, world-space points, axes (x, y, -z).
void convertForLightWave(Scene& scene) {
    assignDefaultMaterial(scene);
    replaceEdgesWithLines(scene);
    flipTextureCoordinates(scene, FlipV);
    reverseBakeAndRemapAxes(scene, AxisPosX, AxisPosY, AxisNegZ);
    setHandedness(scene, 1);
}

// A count with thousands separators, as the reasons show limits ("16,777,216").
std::string grouped(long long n) {
    std::string digits = std::to_string(n);
    for (int at = int(digits.size()) - 3; at > (n < 0 ? 1 : 0); at -= 3)
        digits.insert(std::size_t(at), ",");
    return digits;
}

// Why the converted scene cannot be written as LWO2, or "" when its counts fit the format: layers
// and surfaces are numbered in 16 bits (from 1), point indices take at most 24 bits.
std::string countBeyondFormat(const Scene& scene) {
    constexpr int MaxNumbered = 0x10000;
    constexpr long long MaxLayerPoints = MaxVxIndex + 1LL;
    if (scene.objectCount > MaxNumbered)
        return grouped(scene.objectCount) + " layers: an LWO2 object holds at most " +
               grouped(MaxNumbered);
    if (scene.materialCount > MaxNumbered)
        return grouped(scene.materialCount) + " surfaces: an LWO2 object holds at most " +
               grouped(MaxNumbered);
    for (int i = 0; i < scene.objectCount; ++i) {
        const SceneObject& object = scene.objects[i];
        if (object.pointCount > MaxLayerPoints)
            return "layer \"" + std::string(object.name ? object.name : "") + "\" has " +
                   grouped(object.pointCount) + " points: an LWO2 layer holds at most " +
                   grouped(MaxLayerPoints);
    }
    return std::string();
}

void recordUnwritable(const std::string& reason) {
    const std::string text = "cannot be written as LWO2: " + reason;
    setLastFailure(text.c_str());
}

// -1 (none) or an existing entry.
bool inRange(int index, int count) { return index >= -1 && index < count; }

// True when every index reference names an existing record (or is -1 where that means none):
// corner points, edges, normals, texture and colour entries, edge end points, polygon materials
// and the materials' colour texture slots.
bool referencesValid(const Scene& scene) {
    for (int m = 0; m < scene.materialCount; ++m) {
        const int slot = scene.materials[m].textureSlots[0];
        if (slot < -1 || slot >= scene.textureCount) return false;
    }
    for (int o = 0; o < scene.objectCount; ++o) {
        const SceneObject& object = scene.objects[o];
        for (int p = 0; p < object.polygonCount; ++p) {
            const MeshPolygon& polygon = object.polygons[p];
            if (polygon.material < -1 || polygon.material >= scene.materialCount) return false;
            for (int c = 0; c < polygon.cornerCount; ++c) {
                const int point = polygon.cornerPoints[c];
                if (point < 0 || point >= object.pointCount) return false;
                if (!inRange(polygon.cornerUvs[c], object.uvCount)) return false;
                if (!inRange(polygon.cornerColors[c], object.colorCount)) return false;
                if (!inRange(polygon.cornerEdges[c], object.edgeCount)) return false;
                if (!inRange(polygon.cornerNormals[c], object.normalCount)) return false;
            }
        }
        for (int e = 0; e < object.edgeCount; ++e) {
            const MeshEdge& edge = object.edges[e];
            if (edge.pointA < 0 || edge.pointA >= object.pointCount) return false;
            if (edge.pointB < 0 || edge.pointB >= object.pointCount) return false;
        }
    }
    return true;
}

// Checked on the caller's scene, before any pass or copy follows a broken index.
bool referencesChecked(const Scene& scene) {
    if (referencesValid(scene)) return true;
    recordUnwritable(
        "the scene refers to a point, map entry, material or texture that does not exist");
    return false;
}

// Converts a checked scene in place to LightWave's conventions. False (reason recorded) when its
// counts do not fit the format.
bool prepareForLwo2(Scene& working) {
    // Counted before the conversion, which costs time in proportion to them, and after it, which
    // can add the default surface.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) convertForLightWave(working);
        const std::string beyond = countBeyondFormat(working);
        if (!beyond.empty()) {
            recordUnwritable(beyond);
            return false;
        }
    }
    return true;
}

// Streams the converted scene: the FORM with its form type, then tags, layers, clips, surfaces.
// With `tellProgress` each layer is a step of the writing stage, measured by its polygons.
bool streamLwo2(const Scene& scene, ByteSink& sink, bool tellProgress) {
    ChunkStream out(sink);
    out.beginChunk("FORM");
    out.appendId4("LWO2");
    writeTags(scene, out);
    std::uint64_t polygons = 0, written = 0;
    for (int j = 0; j < scene.objectCount; ++j)
        polygons += std::uint64_t(scene.objects[j].polygonCount) + 1;
    for (int j = 0; j < scene.objectCount; ++j) {
        writeLayer(scene, j, out);
        written += std::uint64_t(scene.objects[j].polygonCount) + 1;
        if (tellProgress) stage_progress::tell(written, polygons);
    }
    for (int i = 0; i < scene.textureCount; ++i) writeClip(scene.textures[i], i + 1, out);
    for (int m = 0; m < scene.materialCount; ++m) writeSurface(scene.materials[m], out);
    out.endChunk();
    if (!out.finish()) return false;  // the sink recorded why
    if (out.ok()) return true;
    recordUnwritable(out.position() > ChunkStream::MaxFileSize
                         ? "the object is larger than 4 GB"
                         : "an index or a length is too large for the format");
    return false;
}

// Converts a checked scene and writes it to `path` through a staged file.
bool stageLwo2File(const char* path, Scene& working) {
    try {
        if (!prepareForLwo2(working)) return false;
        StagedFiles files;
        return files.stage(path, [&](StagedFiles::Output& out) {
            return streamLwo2(working, out, true);
        }) && files.commit();
    } catch (const std::bad_alloc&) {
        setLastFailure("out of memory");
        return false;
    }
}

}  // namespace

bool encodeLwo2Consuming(Scene& working, ByteSink& out) {
    return referencesChecked(working) && prepareForLwo2(working) && streamLwo2(working, out, false);
}

bool writeLwo2FileConsuming(const char* path, Scene& working) {
    return path && referencesChecked(working) && stageLwo2File(path, working);
}

bool writeLwo2File(const char* path, const Scene& scene) {
    if (!path || !referencesChecked(scene)) return false;
    Scene working;
    working.copyFrom(scene);
    return stageLwo2File(path, working);
}
