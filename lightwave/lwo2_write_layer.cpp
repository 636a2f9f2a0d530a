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

void appendUv(ChunkStream& out, const UvEntry& uv) {
    out.appendF4(uv.u);
    out.appendF4(uv.v);
}

void appendColor(ChunkStream& out, const ColorEntry& entry) {
    out.appendF4(entry.color.r);
    out.appendF4(entry.color.g);
    out.appendF4(entry.color.b);
    out.appendF4(entry.color.a);
}

void beginMap(ChunkStream& out, const char* chunkId, const char* type, int dimension,
              const char* name) {
    out.beginChunk(chunkId);
    out.appendId4(type);
    out.appendU2(dimension);
    out.appendS0(name);
}

// Per-point map: slot 0 of every point that has one.
template <typename AppendValue>
void writePointMap(const CornerSlots& slots, int pointCount, ChunkStream& out,
                   AppendValue appendValue) {
    for (int p = 0; p < pointCount; ++p) {
        const int entry = slots.firstEntry(p);
        if (entry == -1) continue;
        out.appendVX(p);
        appendValue(entry);
    }
}

// Per-polygon map: every later slot of every point.
template <typename AppendValue>
void writePolygonMap(const CornerSlots& slots, int pointCount, ChunkStream& out,
                     AppendValue appendValue) {
    for (int p = 0; p < pointCount; ++p) {
        for (int k = 0; k < slots.laterCount(p); ++k) {
            out.appendVX(p);
            out.appendVX(slots.later(p, k).polygon);
            appendValue(slots.later(p, k).entry);
        }
    }
}

}  // namespace

void writeTags(const Scene& scene, ChunkStream& out) {
    out.beginChunk("TAGS");
    for (int m = 0; m < scene.materialCount; ++m) out.appendS0(scene.materials[m].name);
    // A tag is referred to as a U2: more tags than that cannot be named.
    if (scene.materialCount > 0x10000) out.fail();
    out.endChunk();
}

void writeLayer(const Scene& scene, int objectIndex, ChunkStream& out) {
    const SceneObject& object = scene.objects[objectIndex];
    // The lists are only read when their map is written.
    CornerSlots uvSlots, colorSlots;
    CornerSlots::buildBoth(object, object.uvCount != 0 ? &uvSlots : nullptr,
                           object.colorCount != 0 ? &colorSlots : nullptr);
    const auto appendUvEntry = [&](int e) { appendUv(out, object.uvs[e]); };
    const auto appendColorEntry = [&](int e) { appendColor(out, object.colors[e]); };

    out.beginChunk("LAYR");
    if (objectIndex > 0xFFFF) out.fail();  // the layer number is a U2
    out.appendU2(objectIndex);
    out.appendU2(0);
    out.appendVec12(0.0f, 0.0f, 0.0f);
    out.appendS0(object.name);
    out.endChunk();

    // The box is taken while the points are written, so they are read once.
    BoundingBox box;
    out.beginChunk("PNTS");
    for (int p = 0; p < object.pointCount; ++p) {
        const Vec3& v = object.points[p].position;
        out.appendVec12(v.x, v.y, v.z);
        box.add(v);
    }
    out.endChunk();

    out.beginChunk("BBOX");
    out.appendVec12(box.low.x, box.low.y, box.low.z);
    out.appendVec12(box.high.x, box.high.y, box.high.z);
    out.endChunk();

    if (object.uvCount != 0) {
        beginMap(out, "VMAP", "TXUV", 2, UvMapName);
        writePointMap(uvSlots, object.pointCount, out, appendUvEntry);
        out.endChunk();
    }
    if (object.colorCount != 0) {
        beginMap(out, "VMAP", "RGBA", 4, ColorMapName);
        writePointMap(colorSlots, object.pointCount, out, appendColorEntry);
        out.endChunk();
    }
    beginMap(out, "VMAP", "PICK", 1, "default");
    for (int p = 0; p < object.pointCount; ++p) {
        out.appendVX(p);
        out.appendF4(0.0f);
    }
    out.endChunk();

    // While the polygons are written: whether they all have one surface (the usual case), so that
    // the surface tags need not read the polygons again.
    int writtenCount = 0;
    int sharedMaterial = object.polygonCount > 0 ? object.polygons[0].material : -1;
    bool oneMaterial = true;
    out.beginChunk("POLS");
    out.appendId4("FACE");
    forEachWrittenPolygon(object, [&](const WrittenPolygon& piece, int) {
        const MeshPolygon& polygon = object.polygons[piece.polygon];
        const int* points = polygon.cornerPoints;
        out.appendU2(piece.count);
        for (int i = 0; i < piece.count; ++i) out.appendVX(points[sourceCorner(piece, i)]);
        oneMaterial = oneMaterial && polygon.material == sharedMaterial;
        ++writtenCount;
    });
    out.endChunk();

    out.beginChunk("PTAG");
    out.appendId4("PART");
    for (int w = 0; w < writtenCount; ++w) {
        out.appendVX(w);
        out.appendU2(0);
    }
    out.endChunk();

    // A polygon without a surface (-1) gets no tag.
    out.beginChunk("PTAG");
    out.appendId4("SURF");
    if (oneMaterial) {
        if (sharedMaterial != -1) {
            for (int w = 0; w < writtenCount; ++w) {
                out.appendVX(w);
                out.appendU2(sharedMaterial);
            }
        }
    } else {
        forEachWrittenPolygon(object, [&](const WrittenPolygon& piece, int w) {
            const int material = object.polygons[piece.polygon].material;
            if (material == -1) return;
            out.appendVX(w);
            out.appendU2(material);
        });
    }
    out.endChunk();

    if (object.uvCount != 0) {
        beginMap(out, "VMAD", "TXUV", 2, UvMapName);
        writePolygonMap(uvSlots, object.pointCount, out, appendUvEntry);
        out.endChunk();
    }
    if (object.colorCount != 0) {
        beginMap(out, "VMAD", "RGBA", 4, ColorMapName);
        writePolygonMap(colorSlots, object.pointCount, out, appendColorEntry);
        out.endChunk();
    }
}
