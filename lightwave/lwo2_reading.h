// State of one LWO2 read, shared by the chunk readers of its three passes, and the chunk readers.
// Each chunk reader gets the chunk's content (exactly `length` bytes) and returns the bytes it
// consumed; the file reader fails the file when that differs from the stated length.
// ChunkRanShort (-1) reports content that ended inside a value, which never equals a length.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lightwave/encoding.h"
#include "lightwave/nested_chunks.h"
#include "lightwave/reader_names_growth.h"
#include "model/scene.h"
#include "platform/large_blocks.h"

constexpr long long ChunkRanShort = -1;

// Which named map groups (see MapSelection) each object has, kept as (object, group) pairs: as
// many as the object's map chunks, whatever the numbers of objects and groups.
class PresentMaps {
  public:
    void add(int object, int group) { pairs_.insert(key(object, group)); }
    bool has(int object, int group) const { return pairs_.count(key(object, group)) != 0; }

  private:
    static std::uint64_t key(int object, int group) {
        return (std::uint64_t(std::uint32_t(object)) << 32) | std::uint32_t(group);
    }
    std::unordered_set<std::uint64_t> pairs_;
};

// Which materials a vertex map applies to, by the map names that the surfaces gave them: every
// distinct name is a group, and a map selects the materials of its group, or every material when
// no surface names it. Built once, after the surfaces have been read.
class MapSelection {
  public:
    // Groups the materials by their uvMapName (colorMaps false) or colorMapName (true).
    void build(const Scene& scene, bool colorMaps);
    // The group of a map name; -1 when no material names it.
    int groupOf(const std::string& mapName) const;
    // Whether a polygon of this material, in object `object`, takes the values of a map of this
    // group. Polygons without a material always do. A map no material names (group -1) goes to
    // every polygon, except, when `present` is given, to those whose material names a map the
    // object has: those keep their own map's values.
    bool selects(int group, int material, const PresentMaps* present = nullptr,
                 int object = -1) const;
    int groupCount() const { return int(groups_.size()); }

  private:
    std::unordered_map<std::string, int> groups_;
    std::vector<int> materialGroup_;
};

// Per-point marks that collect the last value a vertex map gives each point of one object, and
// the way to the corners of the marked points. A map that names a large share of the points
// reaches them by one pass over every corner; a sparse one through a table of the corners of each
// point ((polygon, corner) pairs, grouped by point), built on first need and kept for the object's
// later maps, so that a file of many small maps costs what its maps hold, not maps times corners.
class PointCorners {
  public:
    struct Corner {
        int polygon, corner;
    };
    // Starts marking for `object` (at `objectIndex`); keeps the table when it was made for it.
    void prepare(const SceneObject& object, int objectIndex);

    // Marks for one vertex map: starts a fresh set of marks.
    void clearMarks();
    // Records `value` for `point` (the last one recorded wins).
    void mark(int point, int value);
    const large_blocks::Vector<int>& markedPoints() const { return marked_; }
    bool isMarked(int point) const { return stamp_[std::size_t(point)] == currentStamp_; }
    int markValue(int point) const { return value_[std::size_t(point)]; }

    // Calls visit(polygon, corner, point) once for every corner of `object` on a marked point.
    template <class Visit>
    void forMarkedCorners(const SceneObject& object, Visit visit) {
        if ((long long)marked_.size() * 8 >= cornerTotal_) {
            for (int p = 0; p < object.polygonCount; ++p) {
                const MeshPolygon& polygon = object.polygons[p];
                for (int k = 0; k < polygon.cornerCount; ++k) {
                    const int point = polygon.cornerPoints[k];
                    if (point >= 0 && point < object.pointCount && isMarked(point))
                        visit(p, k, point);
                }
            }
            return;
        }
        buildTable(object);
        for (const int point : marked_)
            for (int c = start_[std::size_t(point)]; c < start_[std::size_t(point) + 1]; ++c)
                visit(corners_[std::size_t(c)].polygon, corners_[std::size_t(c)].corner, point);
    }

  private:
    void buildTable(const SceneObject& object);

    int object_ = -1;
    long long cornerTotal_ = 0;
    bool tableBuilt_ = false;
    large_blocks::Vector<int> start_;
    large_blocks::Vector<Corner> corners_;
    large_blocks::Vector<unsigned> stamp_;
    large_blocks::Vector<int> value_;
    large_blocks::Vector<int> marked_;
    unsigned currentStamp_ = 0;
};

// How the polygon records of one layer's "POLS" chunks are numbered in the object. Empty
// records (no corners) are not kept: they would be removed as degenerate anyway, and a file of
// nothing but empty records must not cost a polygon each. "PTAG" and "VMAD" still address
// polygons by record number, which this translates.
class PolygonNumbering {
  public:
    // A record of `corners` corners follows; false for an empty one, which is not kept.
    bool add(int corners);
    // Record number of the first record of the latest "POLS" chunk ("PTAG" counts from there).
    long long chunkBase() const { return chunkBase_; }
    void startChunk() { chunkBase_ = records_; }
    // Polygon index of record `record`; -1 when there is no such record or it was empty.
    long long polygonOf(long long record) const;

  private:
    struct EmptyRun {
        long long first, length, emptiesBefore;
    };
    long long records_ = 0, chunkBase_ = 0;
    std::vector<EmptyRun> emptyRuns_;  // ascending, one per run of consecutive empty records
};

struct Lwo2Reading {
    explicit Lwo2Reading(Scene& s) : scene(s), names(s) {}

    Scene& scene;
    SceneNames names;
    // Nested-form damage of LWO3 surfaces and clips: the reason, with its byte offset.
    NestedDamage nestedDamage;
    // Geometry met before the first "LAYR" went to an object made for it at index 0.
    bool implicitObject = false;
    // After the surfaces are read: materials by their image clip number, map selections.
    std::unordered_map<std::uint32_t, std::vector<int>> materialsByClip;
    MapSelection uvMaps, colorMaps;
    // Which named texture-coordinate maps ("VMAP" or "VMAD") each object has, by uvMaps group.
    PresentMaps uvMapsPresent;
    PointCorners pointCorners;
    std::vector<PolygonNumbering> polygonNumbering;  // by object index

    PolygonNumbering& numberingOf(const SceneObject& object);
    int indexOf(const SceneObject& object) const { return int(&object - scene.objects); }

    // The object geometry and vertex maps go to; creates the implicit first object for geometry
    // before any layer when `create` is true. Null when there is none.
    SceneObject* currentObject(bool create);
};

// First pass.
long long readTags(Lwo2Reading& reading, ByteReader& in, std::uint32_t length);
long long readSurface(Lwo2Reading& reading, ByteReader& in, std::uint32_t length);
// Second pass (and "LAYR" again in the third).
long long readLayer(Lwo2Reading& reading, ByteReader& in, std::uint32_t length);
long long readPoints(Lwo2Reading& reading, ByteReader& in, std::uint32_t length);
long long readPolygons(Lwo2Reading& reading, ByteReader& in, std::uint32_t length);
long long readPolygonTags(Lwo2Reading& reading, ByteReader& in, std::uint32_t length);
// Third pass.
long long readClip(Lwo2Reading& reading, ByteReader& in, std::uint32_t length);
long long readVertexMap(Lwo2Reading& reading, ByteReader& in, std::uint32_t length);
long long readDiscontinuousMap(Lwo2Reading& reading, ByteReader& in, std::uint32_t length);
