// The "TAGS" chunk and the chunks of one layer (one object) of an LWO2 file.
#include "lightwave/lwo2_write_parts.h"

namespace {

const char* const UvMapName = "OBJ_UVTextureMap";
const char* const ColorMapName = "OBJ_VColorMap";

// The box around the points, grown point by point in their order: the first point is the box,
// every later one widens it where it lies outside.
struct BoundingBox {
    Vec3 low, high;
    bool empty = true;

    void add(const Vec3& p) {
        if (empty) {
            low = high = p;
            empty = false;
            return;
        }
        if (p.x < low.x) low.x = p.x;
        if (p.y < low.y) low.y = p.y;
        if (p.z < low.z) low.z = p.z;
        if (p.x > high.x) high.x = p.x;
        if (p.y > high.y) high.y = p.y;
        if (p.z > high.z) high.z = p.z;
    }
};

void appendUv(ChunkWriter& chunk, const UvEntry& uv) {
    chunk.appendF4(uv.u);
    chunk.appendF4(uv.v);
}

void appendColor(ChunkWriter& chunk, const ColorEntry& entry) {
    chunk.appendF4(entry.color.r);
    chunk.appendF4(entry.color.g);
    chunk.appendF4(entry.color.b);
    chunk.appendF4(entry.color.a);
}

void beginMap(ChunkWriter& chunk, ByteBuffer& body, const char* chunkId, const char* type, int dimension,
              const char* name) {
    chunk.beginInChunk(chunkId, body);
    chunk.appendId4(type);
    chunk.appendU2(dimension);
    chunk.appendS0(name);
}

// Per-point map: slot 0 of every point that has one.
template <typename AppendValue>
void writePointMap(const CornerSlots& slots, int pointCount, ChunkWriter& chunk, AppendValue appendValue) {
    for (int p = 0; p < pointCount; ++p) {
        const int entry = slots.firstEntry(p);
        if (entry == -1) continue;
        chunk.appendVX(p);
        appendValue(entry);
    }
}

// Per-polygon map: every later slot of every point.
template <typename AppendValue>
void writePolygonMap(const CornerSlots& slots, int pointCount, ChunkWriter& chunk, AppendValue appendValue) {
    for (int p = 0; p < pointCount; ++p) {
        for (int k = 0; k < slots.laterCount(p); ++k) {
            chunk.appendVX(p);
            chunk.appendVX(slots.later(p, k).polygon);
            appendValue(slots.later(p, k).entry);
        }
    }
}

}  // namespace

void writeTags(const Scene& scene, ChunkWriter& chunk, ByteBuffer& body) {
    chunk.beginInChunk("TAGS", body);
    for (int m = 0; m < scene.materialCount; ++m) chunk.appendS0(scene.materials[m].name);
    // A tag is referred to as a U2: more tags than that cannot be named.
    if (scene.materialCount > 0x10000) chunk.fail();
    chunk.end();
}

void writeLayer(const Scene& scene, int objectIndex, ChunkWriter& chunk, ByteBuffer& body) {
    const SceneObject& object = scene.objects[objectIndex];
    // The lists are only read when their map is written.
    CornerSlots uvSlots, colorSlots;
    CornerSlots::buildBoth(object, object.uvCount != 0 ? &uvSlots : nullptr,
                           object.colorCount != 0 ? &colorSlots : nullptr);
    const auto appendUvEntry = [&](int e) { appendUv(chunk, object.uvs[e]); };
    const auto appendColorEntry = [&](int e) { appendColor(chunk, object.colors[e]); };

    chunk.beginInChunk("LAYR", body);
    if (objectIndex > 0xFFFF) chunk.fail();  // the layer number is a U2
    chunk.appendU2(objectIndex);
    chunk.appendU2(0);
    chunk.appendVec12(0.0f, 0.0f, 0.0f);
    chunk.appendS0(object.name);
    chunk.end();

    // The box is taken while the points are written, so they are read once.
    BoundingBox box;
    chunk.beginInChunk("PNTS", body);
    for (int p = 0; p < object.pointCount; ++p) {
        const Vec3& v = object.points[p].position;
        chunk.appendVec12(v.x, v.y, v.z);
        box.add(v);
    }
    chunk.end();

    chunk.beginInChunk("BBOX", body);
    chunk.appendVec12(box.low.x, box.low.y, box.low.z);
    chunk.appendVec12(box.high.x, box.high.y, box.high.z);
    chunk.end();

    if (object.uvCount != 0) {
        beginMap(chunk, body, "VMAP", "TXUV", 2, UvMapName);
        writePointMap(uvSlots, object.pointCount, chunk, appendUvEntry);
        chunk.end();
    }
    if (object.colorCount != 0) {
        beginMap(chunk, body, "VMAP", "RGBA", 4, ColorMapName);
        writePointMap(colorSlots, object.pointCount, chunk, appendColorEntry);
        chunk.end();
    }
    beginMap(chunk, body, "VMAP", "PICK", 1, "default");
    for (int p = 0; p < object.pointCount; ++p) {
        chunk.appendVX(p);
        chunk.appendF4(0.0f);
    }
    chunk.end();

    // While the polygons are written: whether they all have one surface (the usual case), so that
    // the surface tags need not read the polygons again.
    int writtenCount = 0;
    int sharedMaterial = object.polygonCount > 0 ? object.polygons[0].material : -1;
    bool oneMaterial = true;
    chunk.beginInChunk("POLS", body);
    chunk.appendId4("FACE");
    forEachWrittenPolygon(object, [&](const WrittenPolygon& piece, int) {
        const MeshPolygon& polygon = object.polygons[piece.polygon];
        const int* points = polygon.cornerPoints;
        chunk.appendU2(piece.count);
        for (int i = 0; i < piece.count; ++i) chunk.appendVX(points[sourceCorner(piece, i)]);
        oneMaterial = oneMaterial && polygon.material == sharedMaterial;
        ++writtenCount;
    });
    chunk.end();

    chunk.beginInChunk("PTAG", body);
    chunk.appendId4("PART");
    for (int w = 0; w < writtenCount; ++w) {
        chunk.appendVX(w);
        chunk.appendU2(0);
    }
    chunk.end();

    // A polygon without a surface (-1) gets no tag.
    chunk.beginInChunk("PTAG", body);
    chunk.appendId4("SURF");
    if (oneMaterial) {
        if (sharedMaterial != -1) {
            for (int w = 0; w < writtenCount; ++w) {
                chunk.appendVX(w);
                chunk.appendU2(sharedMaterial);
            }
        }
    } else {
        forEachWrittenPolygon(object, [&](const WrittenPolygon& piece, int w) {
            const int material = object.polygons[piece.polygon].material;
            if (material == -1) return;
            chunk.appendVX(w);
            chunk.appendU2(material);
        });
    }
    chunk.end();

    if (object.uvCount != 0) {
        beginMap(chunk, body, "VMAD", "TXUV", 2, UvMapName);
        writePolygonMap(uvSlots, object.pointCount, chunk, appendUvEntry);
        chunk.end();
    }
    if (object.colorCount != 0) {
        beginMap(chunk, body, "VMAD", "RGBA", 4, ColorMapName);
        writePolygonMap(colorSlots, object.pointCount, chunk, appendColorEntry);
        chunk.end();
    }
}
