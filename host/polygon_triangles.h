// Splits one polygon into the triangles the host's mesh holds.
#pragma once

#include <vector>

#include "model/math.h"

// One triangle of a polygon: three corner indices in the polygon's winding, and per side
// (first-second, second-third, third-first) whether it is a side of the polygon's outline.
struct CornerTriangle {
    int corners[3];
    bool outline[3];
};

// Keeps its working arrays between polygons, so that a mesh of many polygons allocates once.
class PolygonTriangulator {
  public:
    // The cornerCount - 2 triangles of a polygon with at least three corners at `positions`.
    // A convex polygon is a fan from corner 0: (0, k, k + 1) for k = 1 to n - 2. Any other
    // polygon (concave, or passing through one place twice, as an outline around a hole joined
    // by a bridge does) is cut into ears in its own plane, so that no triangle leaves the
    // outline. Input the ears cannot handle (no area, a crossing outline) still yields the same
    // number of triangles: what is left is fanned. So is what is left of a polygon too large to
    // cut within EarWorkLimit steps (a few hundred thousand concave corners).
    const std::vector<CornerTriangle>& split(const std::vector<Vec3>& positions);

    // Steps (corners looked at) the ear cutting of one polygon may take, plus 64 per corner.
    static constexpr long long EarWorkLimit = 50000000;

  private:
    // A corner in the polygon's plane, linked to its neighbours among the corners not yet cut off.
    struct Vertex {
        double x, y;
        int prev, next;
    };
    bool project(const std::vector<Vec3>& positions);
    bool isConvex() const;
    void clipEars();
    bool isEar(int at) const;
    bool blocksEar(int p, int a, int b, int c) const;
    bool entersCorner(int p, int corner, int a, int b, int c) const;
    double turn(int at) const;
    void fan(int first, int remaining);
    void emit(int a, int b, int c);
    void remove(int at);

    int count_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<CornerTriangle> triangles_;
};
