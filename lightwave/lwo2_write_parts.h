// Pieces of the LWO2 object writer: the polygons as written, the per-point corner lists that
// decide between per-point ("VMAP") and per-polygon ("VMAD") texture and colour values, and the
// chunk builders. They work on a scene that is already in LightWave's conventions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "lightwave/encoding.h"
#include "model/scene.h"
#include "platform/large_blocks.h"

// The format counts a polygon's corners in 10 bits.
constexpr int MaxPolygonCorners = 1023;

// One polygon as written. A polygon with more than MaxPolygonCorners corners is written as a fan of
// pieces that share its corner 0: piece corners are 0, firstCorner, firstCorner + 1, ... (count in
// all, count - 1 of them from firstCorner on). Consecutive pieces share one edge, so together they
// cover the polygon's area and every corner keeps its point and its map values.
struct WrittenPolygon {
    int polygon;      // index in the object
    int firstCorner;  // source corner of piece corner 1
    int count;        // corners of this piece
};

// Corner of `polygon` that piece corner i stands for.
inline int sourceCorner(const WrittenPolygon& piece, int i) {
    return i == 0 ? 0 : piece.firstCorner + i - 1;
}

// Calls visit(piece, w) for every polygon of the object in order, large ones split into pieces;
// w counts the written polygons from 0. Nothing is stored, so a large object costs no list.
template <class Visit>
void forEachWrittenPolygon(const SceneObject& object, Visit&& visit) {
    int w = 0;
    for (int p = 0; p < object.polygonCount; ++p) {
        const int n = object.polygons[p].cornerCount;
        if (n <= MaxPolygonCorners) {
            visit(WrittenPolygon{p, 1, n < 0 ? 0 : n}, w++);
            continue;
        }
        // Fan pieces: corner 0 plus up to MaxPolygonCorners - 1 consecutive corners, each piece
        // starting at the corner where the previous one ended.
        const int step = MaxPolygonCorners - 2;
        for (int first = 1; first < n - 1; first += step) {
            const int last = first + step < n - 1 ? first + step : n - 1;
            visit(WrittenPolygon{p, first, last - first + 2}, w++);
        }
    }
}

// The same pieces as a list.
std::vector<WrittenPolygon> writtenPolygons(const SceneObject& object);

// Per-point corner lists for one kind of map entry (texture coordinates or colours). Slot 0 of a
// point holds the first written corner that gives it an entry; every later corner whose entry
// index differs from slot 0's takes one more slot (even when an earlier later slot has the same
// index); corners that repeat slot 0's entry take none. Slot 0 goes to "VMAP", the later slots to
// "VMAD". Stored compactly: slot 0's entry per point, and the later slots in one array with a
// start offset per point (only made when some point has later slots, which most objects lack).
// Objects with one entry per point, numbered as the points (as read from per-point maps), need no
// table for slot 0: every corner names the entry of its point's number, so one bit per point says
// whether it has one. The table is made only when a corner names another entry.
class CornerSlots {
  public:
    struct Slot {
        int polygon;  // written polygon index
        int entry;    // index into the object's uvs or colors
    };

    // The lists of the texture coordinates and of the colours at once, slot 0 of both in one walk
    // over the polygons; a null list is not built.
    static void buildBoth(const SceneObject& object, CornerSlots* uvs, CornerSlots* colors);
    // Slot 0's entry of `point`, -1 when no corner gives the point one.
    int firstEntry(int point) const {
        if (table_) return first_[std::size_t(point)];
        return hasEntry(std::size_t(point)) ? point : -1;
    }
    int laterCount(int point) const {
        return start_.empty() ? 0 : start_[std::size_t(point) + 1] - start_[std::size_t(point)];
    }
    // Later slot k (0-based) of `point`.
    const Slot& later(int point, int k) const {
        return later_[std::size_t(start_[std::size_t(point)] + k)];
    }

  private:
    using Word = std::uint64_t;
    static constexpr std::size_t WordBits = 64;

    bool hasEntry(std::size_t point) const {
        return (numbered_[point / WordBits] >> (point % WordBits)) & 1u;
    }
    // Slot 0 of `point` when it has none yet; otherwise counts a later slot when `entry` differs.
    void takeFirst(std::size_t point, int entry, std::size_t& laterSlots) {
        if (entry == -1) return;
        if (!table_) {
            if (std::size_t(entry) == point) {  // slot 0 or a repeat of it
                numbered_[point / WordBits] |= Word(1) << (point % WordBits);
                return;
            }
            makeTable();
        }
        int& first = first_[point];
        if (first == -1)
            first = entry;
        else if (entry != first)
            ++laterSlots;
    }
    // Turns the bits into the table of slot 0 per point, for a corner that names another entry.
    void makeTable();
    // Places the `laterSlots` later slots, once slot 0 of every point is known.
    void placeLater(const SceneObject& object, int* MeshPolygon::*entries, std::size_t laterSlots);

    std::size_t points_ = 0;
    bool table_ = false;                   // first_ holds slot 0; otherwise numbered_ does
    large_blocks::Vector<Word> numbered_;  // one bit per point while there is no table
    large_blocks::Vector<int> first_;      // slot 0's entry per point once there is a table
    large_blocks::Vector<int>
        start_;  // points + 1 offsets into later_, or empty when there are no later slots
    large_blocks::Vector<Slot> later_;
};

// Chunk builders; each appends one whole chunk to the FORM body.
void writeTags(const Scene& scene, ChunkStream& out);
void writeLayer(const Scene& scene, int objectIndex, ChunkStream& out);
void writeClip(const Texture& texture, int clipIndex, ChunkStream& out);
void writeSurface(const Material& material, ChunkStream& out);
