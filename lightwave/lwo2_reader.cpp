#include "lightwave/lwo2_reader.h"

#include <string>
#include <vector>

#include "lightwave/lwo2_reading.h"
#include "lightwave/lwo2_surface.h"
#include "lightwave/lwo3_surface.h"
#include "lightwave/object_form.h"
#include "lightwave/reader_finish.h"
#include "model/stage_progress.h"
#include "platform/last_error.h"

namespace {

using ChunkReader = long long (*)(Lwo2Reading&, ByteReader&, std::uint32_t);

// The reader of a chunk in a pass, or null for a chunk the pass skips. LWO3 has the geometry
// chunks of LWO2; its surfaces and clips are nested forms.
ChunkReader readerFor(int pass, std::uint32_t id, bool lwo3) {
    if (lwo3 && id == id4Code("FORM")) {
        if (pass == 1) return readLwo3Surface;
        if (pass == 3) return readLwo3Clip;
        return nullptr;
    }
    if (lwo3 && (id == id4Code("SURF") || id == id4Code("CLIP"))) return nullptr;
    switch (pass) {
        case 1:
            if (id == id4Code("TAGS")) return readTags;
            if (id == id4Code("SURF")) return readSurface;
            break;
        case 2:
            if (id == id4Code("LAYR")) return readLayer;
            if (id == id4Code("PNTS")) return readPoints;
            if (id == id4Code("POLS")) return readPolygons;
            if (id == id4Code("PTAG")) return readPolygonTags;
            break;
        default:
            if (id == id4Code("LAYR")) return readLayer;
            if (id == id4Code("CLIP")) return readClip;
            if (id == id4Code("VMAP")) return readVertexMap;
            if (id == id4Code("VMAD")) return readDiscontinuousMap;
            break;
    }
    return nullptr;
}

// What the third pass needs from the surfaces: which materials use which clip, and which use
// which vertex maps. The colour-layer bit was scratch for the surface reader and is cleared.
void indexSurfaces(Lwo2Reading& reading) {
    Scene& scene = reading.scene;
    for (int m = 0; m < scene.materialCount; ++m) {
        Material& material = scene.materials[m];
        material.flags &= ~ColorLayerBit;
        // Only a clip number an image block gave counts; -1 (no image) matches no clip.
        if (material.remap >= 0)
            reading.materialsByClip[std::uint32_t(material.remap)].push_back(m);
    }
    reading.uvMaps.build(scene, false);
    reading.colorMaps.build(scene, true);
}

// Which of the texture-coordinate maps that surfaces name each object has, so that a map no
// surface names leaves their polygons alone. Objects are counted as the geometry pass made them.
void findPresentUvMaps(Lwo2Reading& reading, const std::vector<ObjectChunk>& chunks) {
    if (reading.uvMaps.groupCount() == 0) return;
    long long object = reading.implicitObject ? 0 : -1;
    for (const ObjectChunk& chunk : chunks) {
        if (chunk.id == id4Code("LAYR")) ++object;
        if ((chunk.id != id4Code("VMAP") && chunk.id != id4Code("VMAD")) || object < 0 ||
            object >= reading.scene.objectCount)
            continue;
        ByteReader in = chunk.content();
        std::uint32_t type;
        std::uint16_t dimension;
        std::string name;
        if (readId4Code(in, type) != 4 || type != id4Code("TXUV") ||
            readU2(in, &dimension, 1) != 2 || readS0(in, name) == 0)
            continue;
        const int group = reading.uvMaps.groupOf(name);
        if (group >= 0) reading.uvMapsPresent.add(int(object), group);
    }
}

bool readLayeredObject(const std::uint8_t* data, std::size_t size, Scene& scene,
                       std::uint32_t formType) {
    scene.reset();
    std::vector<ObjectChunk> chunks;
    if (!listObjectChunks(data, size, formType, chunks)) return false;

    const bool lwo3 = formType == id4Code("LWO3");
    Lwo2Reading reading(scene);
    reading.nestedDamage.fileStart = data;
    std::uint64_t bytesRead = 0;
    // Tags and surfaces first, so polygons can be tagged; geometry next, so vertex maps and clips
    // find every polygon and every surface's clip number.
    for (int pass = 1; pass <= 3; ++pass) {
        if (pass == 3) {
            indexSurfaces(reading);
            findPresentUvMaps(reading, chunks);
        }
        if (pass > 1) scene.currentObject = reading.implicitObject ? 1 : 0;
        for (const ObjectChunk& chunk : chunks) {
            const ChunkReader read = readerFor(pass, chunk.id, lwo3);
            if (!read) continue;
            ByteReader content = chunk.content();
            const long long consumed = read(reading, content, chunk.length);
            // Each chunk read is a step of the reading stage, whichever pass reads it.
            bytesRead += chunk.length + 8;  // with the chunk's header
            stage_progress::tell(bytesRead, size);
            if (consumed != (long long)chunk.length) {
                if (reading.nestedDamage.found())
                    setLastFailure(reading.nestedDamage.reason.c_str());
                else
                    recordDamagedChunk(chunk, data);
                return false;
            }
        }
    }
    stage_progress::tell(size, size);  // chunks no pass reads were passed over
    finishObjectScene(scene);
    return true;
}

}  // namespace

bool readLwo2Memory(const std::uint8_t* data, std::size_t size, Scene& scene) {
    return readLayeredObject(data, size, scene, id4Code("LWO2"));
}

bool readLwo3Memory(const std::uint8_t* data, std::size_t size, Scene& scene) {
    return readLayeredObject(data, size, scene, id4Code("LWO3"));
}

bool readLwo2File(const char* path, Scene& scene) {
    ObjectBytes bytes;
    if (!loadObjectFile(path, bytes)) return false;
    return readLwo2Memory(bytes.data(), bytes.size(), scene);
}
