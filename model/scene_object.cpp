#include "model/scene_object.h"

#include "model/corner_pool.h"
#include "model/flags.h"
#include "model/owned_text.h"
#include "model/record_relocation.h"
#include "model/record_storage.h"

namespace {

constexpr int ObjectArrayStep = 256;

template <class T>
void copyMoves(T& dst, T& src) {
    dst.copyFrom(src);
}

void pointMoves(MeshPoint& dst, MeshPoint& src) { relocate(dst, src); }

template <class T>
bool resizeArray(T*& items, int count, int& capacity, int n) {
    return record_storage::resize(items, count, capacity, n, copyMoves<T>);
}

}  // namespace

// Only the owned strings and arrays: the values go with the record.
SceneObject::~SceneObject() { releaseOwned(); }

void SceneObject::releaseOwned() {
    releaseText(name);
    releasePoints();
    record_storage::release(edges);
    releasePolygons();
    releaseUvs();
    record_storage::release(normals);
    record_storage::release(keys);
    releaseColors();
}

void SceneObject::reset() {
    releaseOwned();
    hostNode = nullptr;
    parent = -1;
    reserved0 = 0;
    flags = 0;
    remap = -1;
    reserved1 = reserved2 = reserved3 = 0;
    color = Color4();
    transform.reset();
    auxTransform.reset();
    pointCount = edgeCount = polygonCount = uvCount = colorCount = normalCount = keyCount = 0;
    pointCapacity = edgeCapacity = polygonCapacity = uvCapacity = colorCapacity = normalCapacity =
        keyCapacity = 0;
    rotationOrder = OrderZXY;
    rotatePivot.clear();
    scalePivot.clear();
    rotatePivotOffset.clear();
    scalePivotOffset.clear();
    reservedVecA.clear();
    reservedVecB.clear();
}

void SceneObject::setName(const char* text) { replaceText(name, text); }

int SceneObject::addPoint() {
    return record_storage::add(points, pointCount, pointCapacity, ObjectArrayStep, pointMoves);
}

int SceneObject::addEdge() {
    return record_storage::add(edges, edgeCount, edgeCapacity, ObjectArrayStep,
                               copyMoves<MeshEdge>);
}

int SceneObject::addUv() {
    return record_storage::add(uvs, uvCount, uvCapacity, ObjectArrayStep, copyMoves<UvEntry>);
}

int SceneObject::addColor() {
    return record_storage::add(colors, colorCount, colorCapacity, ObjectArrayStep,
                               copyMoves<ColorEntry>);
}

int SceneObject::addPolygon(int cornerCount) {
    const int index =
        record_storage::add(polygons, polygonCount, polygonCapacity, ObjectArrayStep, movePolygon);
    if (index >= 0) polygons[index].setCornerCount(cornerCount, this->cornerPool());
    return index;
}

CornerPool* SceneObject::cornerPool() {
    if (!cornerPool_) cornerPool_ = new CornerPool;
    return cornerPool_;
}

namespace {

template <class T>
void releaseArray(T*& items, int& count, int& capacity) {
    record_storage::release(items);
    count = capacity = 0;
}

}  // namespace

void SceneObject::releasePoints() { releaseArray(points, pointCount, pointCapacity); }
void SceneObject::releaseUvs() { releaseArray(uvs, uvCount, uvCapacity); }
void SceneObject::releaseColors() { releaseArray(colors, colorCount, colorCapacity); }

void SceneObject::releasePolygons() {
    releaseArray(polygons, polygonCount, polygonCapacity);
    // Last: the polygons released above gave their corner arrays back to it.
    delete cornerPool_;
    cornerPool_ = nullptr;
}

bool SceneObject::resizePoints(int n) {
    return record_storage::resize(points, pointCount, pointCapacity, n, pointMoves);
}

bool SceneObject::resizeEdges(int n) { return resizeArray(edges, edgeCount, edgeCapacity, n); }

bool SceneObject::resizePolygons(int n) {
    return record_storage::resize(polygons, polygonCount, polygonCapacity, n, movePolygon);
}

bool SceneObject::resizeUvs(int n) { return resizeArray(uvs, uvCount, uvCapacity, n); }

bool SceneObject::resizeNormals(int n) {
    return resizeArray(normals, normalCount, normalCapacity, n);
}

bool SceneObject::resizeColors(int n) { return resizeArray(colors, colorCount, colorCapacity, n); }

bool SceneObject::resizeKeys(int n) { return resizeArray(keys, keyCount, keyCapacity, n); }

namespace {

// Every field that copyFrom copies by value, in its order; reserved0 is left out.
void copyScalars(SceneObject& to, const SceneObject& other) {
    to.hostNode = other.hostNode;
    to.parent = other.parent;
    to.flags = other.flags;
    to.reserved1 = other.reserved1;
    to.reserved2 = other.reserved2;
    to.reserved3 = other.reserved3;
    to.remap = other.remap;
    to.transform.copyFrom(other.transform);
    to.auxTransform.copyFrom(other.auxTransform);
    to.color = other.color;
    to.rotationOrder = other.rotationOrder;
    to.rotatePivot = other.rotatePivot;
    to.scalePivot = other.scalePivot;
    to.rotatePivotOffset = other.rotatePivotOffset;
    to.scalePivotOffset = other.scalePivotOffset;
    to.reservedVecA = other.reservedVecA;
    to.reservedVecB = other.reservedVecB;
}

template <class T>
void takeArray(T*& items, int& count, int& capacity, T*& sourceItems, int& sourceCount,
               int& sourceCapacity) {
    record_storage::release(items);
    items = sourceItems;
    count = sourceCount;
    capacity = sourceCapacity;
    sourceItems = nullptr;
    sourceCount = sourceCapacity = 0;
}

}  // namespace

void relocate(SceneObject& dst, SceneObject& src) {
    if (&dst == &src) return;
    dst.reset();
    copyScalars(dst, src);
    dst.name = src.name;
    src.name = nullptr;
    dst.cornerPool_ = src.cornerPool_;  // dst.reset() released dst's own
    src.cornerPool_ = nullptr;
    takeArray(dst.points, dst.pointCount, dst.pointCapacity, src.points, src.pointCount,
              src.pointCapacity);
    takeArray(dst.edges, dst.edgeCount, dst.edgeCapacity, src.edges, src.edgeCount,
              src.edgeCapacity);
    takeArray(dst.polygons, dst.polygonCount, dst.polygonCapacity, src.polygons, src.polygonCount,
              src.polygonCapacity);
    takeArray(dst.uvs, dst.uvCount, dst.uvCapacity, src.uvs, src.uvCount, src.uvCapacity);
    takeArray(dst.normals, dst.normalCount, dst.normalCapacity, src.normals, src.normalCount,
              src.normalCapacity);
    takeArray(dst.colors, dst.colorCount, dst.colorCapacity, src.colors, src.colorCount,
              src.colorCapacity);
    takeArray(dst.keys, dst.keyCount, dst.keyCapacity, src.keys, src.keyCount, src.keyCapacity);
}

void SceneObject::copyFrom(const SceneObject& other) {
    if (&other == this) return;
    reset();
    copyScalars(*this, other);
    setName(other.name);
    // An array whose storage cannot be allocated stays empty rather than claiming entries.
    pointCount = resizePoints(other.pointCapacity) ? other.pointCount : 0;
    edgeCount = resizeEdges(other.edgeCapacity) ? other.edgeCount : 0;
    polygonCount = resizePolygons(other.polygonCapacity) ? other.polygonCount : 0;
    uvCount = resizeUvs(other.uvCapacity) ? other.uvCount : 0;
    normalCount = resizeNormals(other.normalCapacity) ? other.normalCount : 0;
    colorCount = resizeColors(other.colorCapacity) ? other.colorCount : 0;
    keyCount = resizeKeys(other.keyCapacity) ? other.keyCount : 0;
    for (int i = 0; i < pointCount; ++i) points[i].copyFrom(other.points[i]);
    for (int i = 0; i < edgeCount; ++i) edges[i].copyFrom(other.edges[i]);
    for (int i = 0; i < polygonCount; ++i) polygons[i].copyFrom(other.polygons[i], cornerPool());
    for (int i = 0; i < uvCount; ++i) uvs[i].copyFrom(other.uvs[i]);
    for (int i = 0; i < normalCount; ++i) normals[i].copyFrom(other.normals[i]);
    for (int i = 0; i < colorCount; ++i) colors[i].copyFrom(other.colors[i]);
    for (int i = 0; i < keyCount; ++i) keys[i].copyFrom(other.keys[i]);
}

namespace {

// The new indices of one record array during compaction. An array that loses no entry keeps
// every index, so its entries are numbered in place and references into it need no look-up:
// they stay as they are when they name an entry and become -1 otherwise, exactly what the
// look-up would give.
template <class T>
class Renumbering {
  public:
    // One pass numbers the entries in place until the first removed one, if any; only then are
    // they numbered again with the removals (which reads only the removed entries' remap values,
    // none of which the first pass wrote).
    Renumbering(T* items, int count) : items_(items), count_(count) {
        int i = 0;
        for (; i < count && !(items[i].flags & Deleted); ++i) items[i].remap = i;
        removes_ = i < count;
        if (removes_) record_storage::assignRemaps(items, count, Deleted);
    }
    bool removes() const { return removes_; }
    int operator()(int index) const {
        if (removes_) return record_storage::remapped(items_, count_, index);
        return index >= 0 && index < count_ ? index : -1;
    }

  private:
    T* items_;
    int count_;
    bool removes_;
};

// Moves the survivors of an array down (when any entry goes) and fits its capacity to them.
template <class T, class Move>
void keepSurvivors(T*& items, int& count, int& capacity, bool removes, Move move) {
    if (removes) count = record_storage::moveSurvivors(items, count, Deleted, move);
    record_storage::resize(items, count, capacity, count, move);
}

}  // namespace

void SceneObject::keepPointsOfPolygons() {
    for (int p = 0; p < polygonCount; ++p) {
        const MeshPolygon& polygon = polygons[p];
        if (polygon.flags & Deleted) continue;
        for (int c = 0; c < polygon.cornerCount; ++c) {
            const int point = polygon.cornerPoints[c];
            if (point >= 0 && point < pointCount) points[point].flags &= ~Deleted;
        }
    }
}

bool SceneObject::compact() {
    // Every array is renumbered before any reference is rewritten; polygons keep their remap.
    const Renumbering<MeshPoint> pointIndex(points, pointCount);
    const Renumbering<MeshEdge> edgeIndex(edges, edgeCount);
    const Renumbering<NormalEntry> normalIndex(normals, normalCount);
    const Renumbering<ColorEntry> colorIndex(colors, colorCount);
    const Renumbering<UvEntry> uvIndex(uvs, uvCount);
    bool removesPolygons = false;  // noted while the polygons are visited anyway

    // References to entries that do not exist become -1 like references to removed entries.
    for (int i = 0; i < edgeCount; ++i) {
        edges[i].pointA = pointIndex(edges[i].pointA);
        edges[i].pointB = pointIndex(edges[i].pointB);
    }
    for (int i = 0; i < polygonCount; ++i) {
        MeshPolygon& p = polygons[i];
        if (p.flags & Deleted) removesPolygons = true;
        for (int c = 0; c < p.cornerCount; ++c) {
            p.cornerPoints[c] = pointIndex(p.cornerPoints[c]);
            p.cornerEdges[c] = edgeIndex(p.cornerEdges[c]);
            p.cornerNormals[c] = normalIndex(p.cornerNormals[c]);
            p.cornerColors[c] = colorIndex(p.cornerColors[c]);
            p.cornerUvs[c] = uvIndex(p.cornerUvs[c]);
        }
    }

    keepSurvivors(points, pointCount, pointCapacity, pointIndex.removes(), pointMoves);
    keepSurvivors(edges, edgeCount, edgeCapacity, edgeIndex.removes(), copyMoves<MeshEdge>);
    keepSurvivors(normals, normalCount, normalCapacity, normalIndex.removes(),
                  copyMoves<NormalEntry>);
    keepSurvivors(colors, colorCount, colorCapacity, colorIndex.removes(), copyMoves<ColorEntry>);
    keepSurvivors(uvs, uvCount, uvCapacity, uvIndex.removes(), copyMoves<UvEntry>);
    keepSurvivors(polygons, polygonCount, polygonCapacity, removesPolygons, movePolygon);
    return true;
}
