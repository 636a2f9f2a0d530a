// Turns per-corner colour values into colour entries shared by the corners around each point.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "passes/import_cleanup.h"
#include "platform/large_blocks.h"

namespace {

void markAllColorsDeleted(SceneObject& object) {
    for (int i = 0; i < object.colorCount; ++i) {
        object.colors[i].flags |= Deleted;
        object.colors[i].remap = -1;
    }
}

// Keeps only the colour entries some corner names.
void removeUnusedColors(SceneObject& object) {
    markAllColorsDeleted(object);
    for (int i = 0; i < object.polygonCount; ++i) {
        const MeshPolygon& polygon = object.polygons[i];
        for (int c = 0; c < polygon.cornerCount; ++c) {
            int entry = polygon.cornerColors[c];
            if (entry >= 0 && entry < object.colorCount) object.colors[entry].flags &= ~Deleted;
        }
    }
    object.compact();
}

// A colour as a sortable key that compares like float equality: -0 and +0 give the same key.
// Colours holding a NaN equal nothing, not even themselves, and get no key.
bool colorKey(const Color4& color, uint32_t key[4]) {
    const float values[4] = {color.r, color.g, color.b, color.a};
    for (int i = 0; i < 4; ++i) {
        if (std::isnan(values[i])) return false;
        float v = values[i] == 0.0f ? 0.0f : values[i];
        std::memcpy(&key[i], &v, sizeof v);
    }
    return true;
}

// One corner that names both a point and a colour entry.
struct KeyedSlot {
    int point;
    uint32_t key[4];
    int polygon;
    int corner;
    int entry;  // colour entry the corner names before merging
};

bool keyedBefore(const KeyedSlot& a, const KeyedSlot& b) {
    if (a.point != b.point) return a.point < b.point;
    for (int i = 0; i < 4; ++i)
        if (a.key[i] != b.key[i]) return a.key[i] < b.key[i];
    if (a.polygon != b.polygon) return a.polygon < b.polygon;
    return a.corner < b.corner;
}

bool sameGroup(const KeyedSlot& a, const KeyedSlot& b) {
    return a.point == b.point && std::equal(a.key, a.key + 4, b.key);
}

// Every corner takes the colour entry of the first corner, in corner order, on the same point
// with exactly the same colour. Sorting by (point, colour, order) finds those groups in
// n log n instead of comparing every pair of corners around a point.
void shareEqualColorsPerPoint(SceneObject& object) {
    large_blocks::Vector<KeyedSlot> keyed;
    for (int i = 0; i < object.polygonCount; ++i) {
        const MeshPolygon& polygon = object.polygons[i];
        for (int c = 0; c < polygon.cornerCount; ++c) {
            int point = polygon.cornerPoints[c];
            int entry = polygon.cornerColors[c];
            if (point < 0 || point >= object.pointCount || entry < 0 || entry >= object.colorCount)
                continue;
            KeyedSlot k;
            if (!colorKey(object.colors[entry].color, k.key)) continue;
            k.point = point;
            k.polygon = i;
            k.corner = c;
            k.entry = entry;
            keyed.push_back(k);
        }
    }
    std::sort(keyed.begin(), keyed.end(), keyedBefore);
    size_t first = 0;
    for (size_t i = 0; i < keyed.size(); ++i) {
        if (!sameGroup(keyed[first], keyed[i])) first = i;
        object.polygons[keyed[i].polygon].cornerColors[keyed[i].corner] = keyed[first].entry;
    }
}

// One colour entry per corner, holding the corner's colour value.
void expandObjectColors(SceneObject& object) {
    markAllColorsDeleted(object);
    object.compact();
    long long corners = 0;
    for (int j = 0; j < object.polygonCount; ++j) corners += object.polygons[j].cornerCount;
    object.resizeColors(static_cast<int>(corners));
    for (int j = 0; j < object.polygonCount; ++j) {
        MeshPolygon& polygon = object.polygons[j];
        for (int c = 0; c < polygon.cornerCount; ++c) {
            int entry = object.addColor();
            object.colors[entry].color = polygon.cornerColorValue(c);
            polygon.cornerColors[c] = entry;
        }
    }
    object.compact();
}

// (point, colour key) of a corner whose colour differs from the first one seen on its point.
struct PointColor {
    int point;
    uint32_t key[4];
    bool operator==(const PointColor& o) const {
        return point == o.point && std::equal(key, key + 4, o.key);
    }
};

struct PointColorHash {
    size_t operator()(const PointColor& k) const {
        uint64_t h = uint32_t(k.point);
        for (uint32_t part : k.key) h = (h ^ part) * 0x100000001B3ull;
        return size_t(h ^ (h >> 29));
    }
};

// Gives every corner its merged colour entry directly, entries numbered by the first corner that
// names them. Most points carry one colour, so the first entry of each point is kept in an array
// and only further colours on a point go through a hash table. The entries are made as they are
// found, in room for one per point (the usual count), so no second list of the values is held.
void shareColorsByFirstUse(SceneObject& object, int pointCount) {
    long long corners = 0;
    for (int j = 0; j < object.polygonCount; ++j) corners += object.polygons[j].cornerCount;
    large_blocks::Vector<int> firstOnPoint(size_t(pointCount), -1);
    std::unordered_map<PointColor, int, PointColorHash> others;
    object.resizeColors(int(std::min<long long>(corners, pointCount)));
    const auto newEntry = [&object](const Color4& value) {
        const int entry = object.addColor();
        if (entry < 0) return -1;
        object.colors[entry].color = value;
        object.colors[entry].remap = entry;
        return entry;
    };
    for (int j = 0; j < object.polygonCount; ++j) {
        MeshPolygon& polygon = object.polygons[j];
        for (int c = 0; c < polygon.cornerCount; ++c) {
            const Color4& value = polygon.cornerColorValue(c);
            const int point = polygon.cornerPoints[c];
            PointColor k;
            if (point < 0 || point >= pointCount || !colorKey(value, k.key)) {
                polygon.cornerColors[c] = newEntry(value);  // shared with nothing
                continue;
            }
            int& first = firstOnPoint[size_t(point)];
            if (first < 0) {
                first = newEntry(value);
            } else {
                uint32_t firstKey[4];
                colorKey(object.colors[first].color, firstKey);
                if (!std::equal(k.key, k.key + 4, firstKey)) {
                    k.point = point;
                    const auto found = others.emplace(k, object.colorCount);
                    if (found.second) found.first->second = newEntry(value);
                    polygon.cornerColors[c] = found.first->second;
                    continue;
                }
            }
            polygon.cornerColors[c] = first;
        }
    }
    object.resizeColors(object.colorCount);
}

}  // namespace

void clearCornerColorEntries(SceneObject& object) {
    if (object.pointCount == 0) {
        expandObjectColors(object);
        return;
    }
    // Removes every colour entry (and whatever else is marked removed) and drops references
    // to entries that do not exist, as the expansion does before it adds the entries.
    markAllColorsDeleted(object);
    object.compact();
}

void shareClearedCornerColors(SceneObject& object, int pointCount) {
    if (pointCount > 0) shareColorsByFirstUse(object, pointCount);
}

bool shareCornerColors(Scene& scene) {
    for (int i = 0; i < scene.objectCount; ++i) {
        SceneObject& object = scene.objects[i];
        const int pointCount = object.pointCount;
        clearCornerColorEntries(object);
        shareClearedCornerColors(object, pointCount);
    }
    return true;
}

bool expandCornerColors(Scene& scene) {
    for (int i = 0; i < scene.objectCount; ++i) expandObjectColors(scene.objects[i]);
    return true;
}

bool mergeCornerColors(Scene& scene) {
    for (int i = 0; i < scene.objectCount; ++i) {
        SceneObject& object = scene.objects[i];
        if (object.pointCount == 0) continue;
        shareEqualColorsPerPoint(object);
        removeUnusedColors(object);
    }
    return true;
}
