// Polygons as written and the per-point corner lists of the LWO2 writer.
#include "lightwave/lwo2_write_parts.h"

std::vector<WrittenPolygon> writtenPolygons(const SceneObject& object) {
    std::vector<WrittenPolygon> pieces;
    pieces.reserve(std::size_t(object.polygonCount));
    forEachWrittenPolygon(object,
                          [&](const WrittenPolygon& piece, int) { pieces.push_back(piece); });
    return pieces;
}

namespace {

// Every corner of a written polygon, in written order: visit(polygon, corner, w).
template <class Visit>
void forEachWrittenCorner(const SceneObject& object, Visit visit) {
    forEachWrittenPolygon(object, [&](const WrittenPolygon& piece, int w) {
        const MeshPolygon& polygon = object.polygons[piece.polygon];
        for (int i = 0; i < piece.count; ++i) visit(polygon, sourceCorner(piece, i), w);
    });
}

}  // namespace

void CornerSlots::buildBoth(const SceneObject& object, CornerSlots* uvs, CornerSlots* colors) {
    const std::size_t points = std::size_t(object.pointCount);
    for (CornerSlots* slots : {uvs, colors}) {
        if (!slots) continue;
        slots->points_ = points;
        slots->numbered_.assign((points + WordBits - 1) / WordBits, 0);
        slots->table_ = false;
        slots->first_.clear();
        slots->start_.clear();
        slots->later_.clear();
    }
    // Slot 0 of every point, and how many later slots there are.
    std::size_t uvLater = 0, colorLater = 0;
    forEachWrittenCorner(object, [&](const MeshPolygon& polygon, int c, int) {
        const std::size_t point = std::size_t(polygon.cornerPoints[c]);
        if (uvs) uvs->takeFirst(point, polygon.cornerUvs[c], uvLater);
        if (colors) colors->takeFirst(point, polygon.cornerColors[c], colorLater);
    });
    if (uvLater != 0) uvs->placeLater(object, &MeshPolygon::cornerUvs, uvLater);
    if (colorLater != 0) colors->placeLater(object, &MeshPolygon::cornerColors, colorLater);
}

void CornerSlots::makeTable() {
    first_.assign(points_, -1);
    for (std::size_t p = 0; p < points_; ++p)
        if (hasEntry(p)) first_[p] = int(p);
    numbered_.clear();
    table_ = true;
}

void CornerSlots::placeLater(const SceneObject& object, int* MeshPolygon::*entries,
                             std::size_t laterSlots) {
    const std::size_t points = first_.size();
    // Every corner with an entry that differs from its point's slot 0: visit(point, entry, w).
    const auto forEachLater = [&](auto visit) {
        forEachWrittenCorner(object, [&](const MeshPolygon& polygon, int c, int w) {
            const int entry = (polygon.*entries)[c];
            const std::size_t point = std::size_t(polygon.cornerPoints[c]);
            if (entry != -1 && entry != first_[point]) visit(point, entry, w);
        });
    };
    // Grouped by point: counted, then placed with start_ as the fill cursor, which afterwards
    // holds each point's end and is shifted back to the starts.
    start_.assign(points + 1, 0);
    forEachLater([&](std::size_t point, int, int) { ++start_[point + 1]; });
    for (std::size_t p = 0; p < points; ++p) start_[p + 1] += start_[p];
    later_.resize(laterSlots);
    forEachLater([&](std::size_t point, int entry, int w) {
        later_[std::size_t(start_[point]++)] = {w, entry};
    });
    for (std::size_t p = points; p > 0; --p) start_[p] = start_[p - 1];
    start_[0] = 0;
}
