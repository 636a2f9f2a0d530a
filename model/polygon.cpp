// Polygons and their eight per-corner arrays. The five index arrays share one block that starts
// at cornerPoints. The three value arrays (normal vectors, colour values, auxiliary colours) are
// blocks of their own, made only when a corner's value is first set: until then the array is null
// and every corner holds the default value. Polygons of an object take their blocks from the
// object's corner pool.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "model/corner_pool.h"
#include "model/record_relocation.h"
#include "model/scene_object.h"

namespace {

constexpr std::size_t indexBytesPerCorner = 5 * sizeof(int);

const Vec3 defaultNormalVector;
const Color4 defaultColorValue(1.0f, 1.0f, 1.0f, 1.0f);
const Color4 defaultAuxColor;

// The five index arrays of n > 0 corners, all -1; null when allocation fails.
int* allocateIndices(CornerPool* pool, int n) {
    if (n <= 0 || static_cast<std::size_t>(n) > SIZE_MAX / indexBytesPerCorner) return nullptr;
    int* ints = static_cast<int*>(CornerPool::allocate(pool, std::size_t(n) * indexBytesPerCorner));
    if (ints) std::fill(ints, ints + 5 * std::size_t(n), -1);
    return ints;
}

void pointIndexArrays(MeshPolygon& p, int* ints, int n) {
    p.cornerPoints = ints;
    p.cornerEdges = ints ? ints + n : nullptr;
    p.cornerUvs = ints ? ints + 2 * n : nullptr;
    p.cornerNormals = ints ? ints + 3 * n : nullptr;
    p.cornerColors = ints ? ints + 4 * n : nullptr;
}

// n values, each `fill`, in a block from the pool; null when allocation fails.
template <class T>
T* allocateValues(CornerPool* pool, int n, const T& fill) {
    if (n <= 0 || static_cast<std::size_t>(n) > SIZE_MAX / sizeof(T)) return nullptr;
    T* values = static_cast<T*>(CornerPool::allocate(pool, std::size_t(n) * sizeof(T)));
    if (values) std::uninitialized_fill(values, values + n, fill);
    return values;
}

void releaseCorners(MeshPolygon& p) {
    CornerPool::release(p.cornerPoints);
    CornerPool::release(p.cornerNormalVectors);
    CornerPool::release(p.cornerColorValues);
    CornerPool::release(p.cornerAuxColors);
    pointIndexArrays(p, nullptr, 0);
    p.cornerNormalVectors = nullptr;
    p.cornerColorValues = nullptr;
    p.cornerAuxColors = nullptr;
}

// The value array `values` of p, made with defaults when it does not exist yet; null when it
// cannot be made.
template <class T>
T* valuesToWrite(MeshPolygon& p, T*& values, const T& fill) {
    if (!values) values = allocateValues(CornerPool::poolOf(p.cornerPoints), p.cornerCount, fill);
    return values;
}

template <class T>
const T& valueAt(const T* values, int i, const T& fill) {
    return values ? values[i] : fill;
}

// Sets entry i of a value array, making the array only for a value that differs from the default
// (bit for bit, so that a negative zero is kept).
template <class T>
void setValue(MeshPolygon& p, T*& values, int i, const T& value, const T& fill) {
    if (!values && std::memcmp(&value, &fill, sizeof(T)) == 0) return;
    if (T* to = valuesToWrite(p, values, fill)) to[i] = value;
}

void copyCornerValues(MeshPolygon& to, int i, const MeshPolygon& from, int j) {
    to.cornerPoints[i] = from.cornerPoints[j];
    to.cornerEdges[i] = from.cornerEdges[j];
    to.cornerUvs[i] = from.cornerUvs[j];
    to.cornerNormals[i] = from.cornerNormals[j];
    to.cornerColors[i] = from.cornerColors[j];
    setValue(to, to.cornerNormalVectors, i, from.cornerNormalVector(j), defaultNormalVector);
    setValue(to, to.cornerColorValues, i, from.cornerColorValue(j), defaultColorValue);
    setValue(to, to.cornerAuxColors, i, from.cornerAuxColor(j), defaultAuxColor);
}

void copyHeaderAndFace(MeshPolygon& to, const MeshPolygon& from) {
    to.userData = from.userData;
    to.flags = from.flags;
    to.remap = from.remap;
    to.cornerCount = from.cornerCount;
    to.material = from.material;
    to.color = from.color;
    to.normal = from.normal;
}

// Gives a reset polygon n default corners from `pool` (none when n <= 0 or memory runs out).
void giveCorners(MeshPolygon& p, CornerPool* pool, int n) {
    int* ints = allocateIndices(pool, n);
    pointIndexArrays(p, ints, n);
    // Without storage the polygon keeps no corners rather than claiming arrays it does not have.
    p.cornerCount = ints ? n : 0;
}

}  // namespace

MeshPolygon::~MeshPolygon() { releaseCorners(*this); }

void MeshPolygon::reset() {
    releaseCorners(*this);
    userData = 0;
    flags = 0;
    remap = -1;
    color.set(1.0f, 1.0f, 1.0f, 1.0f);
    normal.clear();
    cornerCount = 0;
    material = -1;
}

void MeshPolygon::copyFrom(const MeshPolygon& other) {
    copyFrom(other, CornerPool::poolOf(cornerPoints));
}

void MeshPolygon::copyFrom(const MeshPolygon& other, CornerPool* pool) {
    if (&other == this) return;
    reset();
    copyHeaderAndFace(*this, other);
    giveCorners(*this, pool, other.cornerCount);
    for (int i = 0; i < cornerCount; ++i) copyCornerValues(*this, i, other, i);
}

void MeshPolygon::setCornerCount(int n) { setCornerCount(n, CornerPool::poolOf(cornerPoints)); }

void MeshPolygon::setCornerCount(int n, CornerPool* pool) {
    reset();
    giveCorners(*this, pool, n);
}

bool MeshPolygon::resizeCorners(int n) {
    if (n < 0) return false;
    int* fresh = allocateIndices(CornerPool::poolOf(cornerPoints), n);
    if (n > 0 && !fresh) return false;
    MeshPolygon old;
    std::swap(old.cornerPoints, cornerPoints);
    std::swap(old.cornerEdges, cornerEdges);
    std::swap(old.cornerUvs, cornerUvs);
    std::swap(old.cornerNormals, cornerNormals);
    std::swap(old.cornerColors, cornerColors);
    std::swap(old.cornerNormalVectors, cornerNormalVectors);
    std::swap(old.cornerColorValues, cornerColorValues);
    std::swap(old.cornerAuxColors, cornerAuxColors);
    old.cornerCount = cornerCount;
    pointIndexArrays(*this, fresh, n);
    cornerCount = n;
    const int kept = std::min(n, old.cornerCount);
    for (int i = 0; i < kept; ++i) copyCornerValues(*this, i, old, i);
    return true;  // `old` releases the previous arrays
}

bool MeshPolygon::copyCorner(int i, const MeshPolygon& other, int j) {
    if (i < 0 || i >= cornerCount || j < 0 || j >= other.cornerCount) return false;
    copyCornerValues(*this, i, other, j);
    return true;
}

const Vec3& MeshPolygon::cornerNormalVector(int i) const {
    return valueAt(cornerNormalVectors, i, defaultNormalVector);
}

const Color4& MeshPolygon::cornerColorValue(int i) const {
    return valueAt(cornerColorValues, i, defaultColorValue);
}

const Color4& MeshPolygon::cornerAuxColor(int i) const {
    return valueAt(cornerAuxColors, i, defaultAuxColor);
}

void MeshPolygon::setCornerNormalVector(int i, const Vec3& v) {
    if (i >= 0 && i < cornerCount) setValue(*this, cornerNormalVectors, i, v, defaultNormalVector);
}

void MeshPolygon::setCornerColorValue(int i, const Color4& c) {
    if (i >= 0 && i < cornerCount) setValue(*this, cornerColorValues, i, c, defaultColorValue);
}

void MeshPolygon::setCornerAuxColor(int i, const Color4& c) {
    if (i >= 0 && i < cornerCount) setValue(*this, cornerAuxColors, i, c, defaultAuxColor);
}

Vec3* MeshPolygon::normalVectorsToWrite() {
    return valuesToWrite(*this, cornerNormalVectors, defaultNormalVector);
}

Color4* MeshPolygon::colorValuesToWrite() {
    return valuesToWrite(*this, cornerColorValues, defaultColorValue);
}

Color4* MeshPolygon::auxColorsToWrite() {
    return valuesToWrite(*this, cornerAuxColors, defaultAuxColor);
}

void MeshPolygon::reverse() {
    const int n = cornerCount;
    for (int i = 0; i < n / 2; ++i) {
        const int k = n - 1 - i;
        std::swap(cornerPoints[i], cornerPoints[k]);
        std::swap(cornerUvs[i], cornerUvs[k]);
        std::swap(cornerNormals[i], cornerNormals[k]);
        std::swap(cornerColors[i], cornerColors[k]);
        if (cornerNormalVectors) std::swap(cornerNormalVectors[i], cornerNormalVectors[k]);
        if (cornerColorValues) std::swap(cornerColorValues[i], cornerColorValues[k]);
        if (cornerAuxColors) std::swap(cornerAuxColors[i], cornerAuxColors[k]);
    }
    // The closing edge (last entry) stays; the others turn around so edge k again runs from the
    // new corner k to the new corner k + 1.
    for (int j = 0; j < (n - 1) / 2; ++j) std::swap(cornerEdges[j], cornerEdges[n - 2 - j]);
    normal = -normal;
    // Zero normal vectors stay zero when negated, so an array that was never set stays absent.
    if (cornerNormalVectors)
        for (int i = 0; i < n; ++i) cornerNormalVectors[i] = -cornerNormalVectors[i];
}

void SceneObject::swapPolygons(int first, int second) {
    using std::swap;
    MeshPolygon& a = polygons[first];
    MeshPolygon& b = polygons[second];
    swap(a.userData, b.userData);
    swap(a.flags, b.flags);
    swap(a.remap, b.remap);
    swap(a.color, b.color);
    swap(a.cornerPoints, b.cornerPoints);
    swap(a.cornerEdges, b.cornerEdges);
    swap(a.cornerUvs, b.cornerUvs);
    swap(a.cornerNormals, b.cornerNormals);
    swap(a.cornerColors, b.cornerColors);
    swap(a.normal, b.normal);
    swap(a.cornerNormalVectors, b.cornerNormalVectors);
    swap(a.cornerColorValues, b.cornerColorValues);
    swap(a.cornerAuxColors, b.cornerAuxColors);
    swap(a.cornerCount, b.cornerCount);
    swap(a.material, b.material);
}

void SceneObject::takePolygon(int slot, MeshPolygon& built) {
    MeshPolygon& target = polygons[slot];
    if (CornerPool::poolOf(built.cornerPoints) == cornerPool()) {
        movePolygon(target, built);
    } else {
        target.copyFrom(built, cornerPool());
        built.reset();
    }
}

void SceneObject::movePolygon(MeshPolygon& dst, MeshPolygon& src) {
    if (&dst == &src) return;
    dst.reset();
    copyHeaderAndFace(dst, src);
    dst.cornerPoints = src.cornerPoints;
    dst.cornerEdges = src.cornerEdges;
    dst.cornerUvs = src.cornerUvs;
    dst.cornerNormals = src.cornerNormals;
    dst.cornerColors = src.cornerColors;
    dst.cornerNormalVectors = src.cornerNormalVectors;
    dst.cornerColorValues = src.cornerColorValues;
    dst.cornerAuxColors = src.cornerAuxColors;
    pointIndexArrays(src, nullptr, 0);
    src.cornerNormalVectors = nullptr;
    src.cornerColorValues = nullptr;
    src.cornerAuxColors = nullptr;
    src.cornerCount = 0;
}
