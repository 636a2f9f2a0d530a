#include "lightwave/lwo2_writer.h"

#include <new>
#include <string>

#include "lightwave/lwo2_write_parts.h"
#include "lightwave/staged_files.h"
#include "passes/axes.h"
#include "passes/cleanup.h"
#include "passes/hierarchy.h"
#include "platform/last_error.h"

namespace {

// LightWave's conventions: every polygon has a surface, free edges are two-point polygons, the
// opposite winding, v counted from the bottom of the image, world-space points, axes (x, y, -z).
void convertForLightWave(Scene& scene) {
    assignDefaultMaterial(scene);
    removeFaceEdges(scene);
    convertEdgesToLines(scene);
    reversePolygons(scene);
    flipTextureCoordinates(scene, FlipV);
    bakeTransforms(scene);
    remapAxes(scene, AxisPosX, AxisPosY, AxisNegZ);
    setHandedness(scene, 1);
}

// The FORM body after the form type: tags, layers, clips, surfaces. False when some value
// cannot be encoded.
bool buildBody(const Scene& scene, ByteBuffer& form) {
    ChunkWriter chunk;
    writeTags(scene, chunk, form);
    for (int j = 0; j < scene.objectCount; ++j) writeLayer(scene, j, chunk, form);
    for (int i = 0; i < scene.textureCount; ++i) writeClip(scene.textures[i], i + 1, chunk, form);
    for (int m = 0; m < scene.materialCount; ++m) writeSurface(scene.materials[m], chunk, form);
    return form.ok();
}

// A count with thousands separators, as the reasons show limits ("16,777,216").
std::string grouped(long long n) {
    std::string digits = std::to_string(n);
    for (int at = int(digits.size()) - 3; at > (n < 0 ? 1 : 0); at -= 3) digits.insert(std::size_t(at), ",");
    return digits;
}

// Why the converted scene cannot be written as LWO2, or "" when its counts fit the format: layers
// and surfaces are numbered in 16 bits (from 1), point indices take at most 24 bits.
std::string countBeyondFormat(const Scene& scene) {
    constexpr int MaxNumbered = 0x10000;
    constexpr long long MaxLayerPoints = MaxVxIndex + 1LL;
    if (scene.objectCount > MaxNumbered)
        return grouped(scene.objectCount) + " layers: an LWO2 object holds at most " + grouped(MaxNumbered);
    if (scene.materialCount > MaxNumbered)
        return grouped(scene.materialCount) + " surfaces: an LWO2 object holds at most " + grouped(MaxNumbered);
    for (int i = 0; i < scene.objectCount; ++i) {
        const SceneObject& object = scene.objects[i];
        if (object.pointCount > MaxLayerPoints)
            return "layer \"" + std::string(object.name ? object.name : "") + "\" has " + grouped(object.pointCount) +
                   " points: an LWO2 layer holds at most " + grouped(MaxLayerPoints);
    }
    return std::string();
}

void recordUnwritable(const std::string& reason) {
    const std::string text = "cannot be written as LWO2: " + reason;
    setLastFailure(text.c_str());
}

}  // namespace

bool encodeLwo2Consuming(Scene& working, Lwo2Bytes& out) {
    if (!referencesValid(working)) {
        recordUnwritable("the scene refers to a point, map entry, material or texture that does not exist");
        return false;
    }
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
    out.body.clear();
    out.body.appendId4("LWO2");
    if (!buildBody(working, out.body)) {
        recordUnwritable("an index or a length is too large for the format");
        return false;
    }
    if (out.body.size() > 0xFFFFFFFFu) {
        recordUnwritable("the object is larger than 4 GB");
        return false;
    }
    out.header.clear();
    out.header.appendId4("FORM");
    out.header.appendU4(std::uint32_t(out.body.size()));
    return true;
}

bool writeLwo2FileConsuming(const char* path, Scene& working) {
    if (!path) return false;
    try {
        Lwo2Bytes bytes;
        if (!encodeLwo2Consuming(working, bytes)) return false;
        StagedFiles files;
        return files.stage(path, {{bytes.header.data(), bytes.header.size()}, {bytes.body.data(), bytes.body.size()}}) &&
               files.commit();
    } catch (const std::bad_alloc&) {
        setLastFailure("out of memory");  // the body could not be held in memory
        return false;
    }
}

bool writeLwo2File(const char* path, const Scene& scene) {
    if (!path) return false;
    if (!referencesValid(scene)) {
        recordUnwritable("the scene refers to a point, map entry, material or texture that does not exist");
        return false;
    }
    Scene working;
    working.copyFrom(scene);
    return writeLwo2FileConsuming(path, working);
}
