// Fan for convex polygons, ear clipping for the others.
#include "host/polygon_triangles.h"

#include <cmath>
#include <cstddef>

namespace {

constexpr double pi = 3.14159265358979323846;

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

}  // namespace

const std::vector<CornerTriangle>& PolygonTriangulator::split(const std::vector<Vec3>& positions) {
    count_ = int(positions.size());
    triangles_.clear();
    if (count_ < 3) return triangles_;
    triangles_.reserve(std::size_t(count_ - 2));
    if (count_ == 3 || !project(positions) || isConvex())
        fan(0, count_);
    else
        clipEars();
    return triangles_;
}

// Projects the corners along the axis their Newell normal leans on most, onto the plane of the
// other two. For a flat polygon that is an affine map of its own plane, so it keeps convexity
// and which triangles lie inside; it keeps the coordinates exactly as they were, so that
// straight runs stay straight. The outline comes out counter-clockwise. False for an outline
// without area.
bool PolygonTriangulator::project(const std::vector<Vec3>& positions) {
    double normal[3] = {0, 0, 0};
    for (int i = 0; i < count_; ++i) {
        const Vec3& p = positions[std::size_t(i)];
        const Vec3& q = positions[std::size_t((i + 1) % count_)];
        normal[0] += (double(p.y) - q.y) * (double(p.z) + q.z);
        normal[1] += (double(p.z) - q.z) * (double(p.x) + q.x);
        normal[2] += (double(p.x) - q.x) * (double(p.y) + q.y);
    }
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (std::fabs(normal[k]) > std::fabs(normal[axis])) axis = k;
    if (normal[axis] == 0.0) return false;
    const bool mirrored = normal[axis] < 0;

    vertices_.resize(std::size_t(count_));
    for (int i = 0; i < count_; ++i) {
        const Vec3& p = positions[std::size_t(i)];
        // The remaining two axes in cyclic order after `axis`: the Newell component is twice the
        // outline's signed area in that plane.
        const double c[3] = {p.x, p.y, p.z};
        double u = c[(axis + 1) % 3], v = c[(axis + 2) % 3];
        if (mirrored) std::swap(u, v);
        vertices_[std::size_t(i)] = {u, v, (i + count_ - 1) % count_, (i + 1) % count_};
    }
    return true;
}

double PolygonTriangulator::turn(int at) const {
    const Vertex& a = vertices_[std::size_t(vertices_[std::size_t(at)].prev)];
    const Vertex& b = vertices_[std::size_t(at)];
    const Vertex& c = vertices_[std::size_t(b.next)];
    return cross(b.x - a.x, b.y - a.y, c.x - b.x, c.y - b.y);
}

// Every corner turns left (or goes straight on) and the outline goes round once. An outline that
// only turns left goes round a whole number of times; going round twice takes at least 4 pi of
// turning, which four or fewer corners with area cannot reach.
bool PolygonTriangulator::isConvex() const {
    double turning = 0;
    for (int i = 0; i < count_; ++i) {
        const Vertex& a = vertices_[std::size_t(vertices_[std::size_t(i)].prev)];
        const Vertex& b = vertices_[std::size_t(i)];
        const Vertex& c = vertices_[std::size_t(b.next)];
        const double inX = b.x - a.x, inY = b.y - a.y, outX = c.x - b.x, outY = c.y - b.y;
        if (outX == 0 && outY == 0) return false;  // two corners at one place
        const double left = cross(inX, inY, outX, outY);
        if (left < 0) return false;
        if (count_ > 4) turning += std::atan2(left, inX * outX + inY * outY);
    }
    return count_ <= 4 || turning < 3 * pi;
}

// Cuts off ears (corners whose triangle holds no other part of the outline) until a triangle is
// left. When a whole round finds no ear, a corner without area (a straight corner, a spike, a
// repeated place) goes instead; when there is none either, the rest is fanned.
//
// Each ear test looks at every corner left, so the cutting costs up to the square of the corner
// count, more when rounds find no ear. A polygon of hundreds of thousands of corners would take
// minutes: past a fixed amount of work, counted in corners looked at, the rest is fanned.
void PolygonTriangulator::clipEars() {
    long long work = 0;
    const long long workLimit = EarWorkLimit + 64LL * count_;
    int remaining = count_;
    int at = 0;
    int tried = 0;
    while (remaining > 3) {
        work += remaining;
        if (work > workLimit) {
            fan(at, remaining);
            return;
        }
        if (isEar(at)) {
            // The two neighbours are the corners whose triangles changed: go on from the one
            // before, which the round reaches last otherwise.
            const int prev = vertices_[std::size_t(at)].prev;
            emit(prev, at, vertices_[std::size_t(at)].next);
            remove(at);
            --remaining;
            at = prev;
            tried = 0;
            continue;
        }
        at = vertices_[std::size_t(at)].next;
        if (++tried < remaining) continue;
        work += remaining;
        int flat = at;
        while (turn(flat) != 0.0 && (flat = vertices_[std::size_t(flat)].next) != at) {
        }
        if (turn(flat) != 0.0) {
            fan(at, remaining);
            return;
        }
        at = vertices_[std::size_t(flat)].next;
        emit(vertices_[std::size_t(flat)].prev, flat, at);
        remove(flat);
        --remaining;
        tried = 0;
    }
    emit(vertices_[std::size_t(at)].prev, at, vertices_[std::size_t(at)].next);
}

bool PolygonTriangulator::isEar(int at) const {
    if (turn(at) <= 0) return false;
    const int a = vertices_[std::size_t(at)].prev, c = vertices_[std::size_t(at)].next;
    for (int p = vertices_[std::size_t(c)].next; p != a; p = vertices_[std::size_t(p)].next)
        if (blocksEar(p, a, at, c)) return false;
    return true;
}

// Whether corner p keeps the counter-clockwise triangle (a, b, c) from being cut off: it lies
// inside it or on its border, or it lies on one of its corners (the outline passes there twice)
// and one of its sides runs into the triangle or along the new diagonal a-c.
bool PolygonTriangulator::blocksEar(int p, int a, int b, int c) const {
    const Vertex& P = vertices_[std::size_t(p)];
    for (int corner : {a, b, c}) {
        const Vertex& X = vertices_[std::size_t(corner)];
        if (P.x == X.x && P.y == X.y) return entersCorner(p, corner, a, b, c);
    }
    const Vertex& A = vertices_[std::size_t(a)];
    const Vertex& B = vertices_[std::size_t(b)];
    const Vertex& C = vertices_[std::size_t(c)];
    return cross(B.x - A.x, B.y - A.y, P.x - A.x, P.y - A.y) >= 0 &&
           cross(C.x - B.x, C.y - B.y, P.x - B.x, P.y - B.y) >= 0 &&
           cross(A.x - C.x, A.y - C.y, P.x - C.x, P.y - C.y) >= 0;
}

bool PolygonTriangulator::entersCorner(int p, int corner, int a, int b, int c) const {
    // The triangle's sides leaving this corner, counter-clockwise: `from` then `to`.
    const int from = corner == a ? b : corner == b ? c : a;
    const int to = corner == a ? c : corner == b ? a : b;
    const Vertex& X = vertices_[std::size_t(corner)];
    const Vertex& F = vertices_[std::size_t(from)];
    const Vertex& T = vertices_[std::size_t(to)];
    const double fx = F.x - X.x, fy = F.y - X.y, tx = T.x - X.x, ty = T.y - X.y;
    const Vertex& P = vertices_[std::size_t(p)];
    for (int neighbour : {P.prev, P.next}) {
        const Vertex& N = vertices_[std::size_t(neighbour)];
        const double dx = N.x - X.x, dy = N.y - X.y;
        if (dx == 0 && dy == 0) continue;
        if (cross(fx, fy, dx, dy) > 0 && cross(dx, dy, tx, ty) > 0) return true;
        // Along the diagonal: from a towards c, or from c towards a.
        const double onDiagonal = corner == a   ? cross(dx, dy, tx, ty)
                                  : corner == c ? cross(fx, fy, dx, dy)
                                                : 1;
        const double ahead = corner == a ? dx * tx + dy * ty : dx * fx + dy * fy;
        if (onDiagonal == 0 && ahead > 0) return true;
    }
    return false;
}

// Triangles (first, k, k + 1) over the corners left, in outline order from `first`.
void PolygonTriangulator::fan(int first, int remaining) {
    if (count_ == remaining) {
        for (int k = 1; k + 1 < count_; ++k) emit(0, k, k + 1);
        return;
    }
    int b = vertices_[std::size_t(first)].next;
    for (int k = 0; k + 2 < remaining; ++k) {
        const int c = vertices_[std::size_t(b)].next;
        emit(first, b, c);
        b = c;
    }
}

void PolygonTriangulator::emit(int a, int b, int c) {
    CornerTriangle t{{a, b, c}, {}};
    for (int i = 0; i < 3; ++i)
        t.outline[i] = t.corners[(i + 1) % 3] == (t.corners[i] + 1) % count_;
    triangles_.push_back(t);
}

void PolygonTriangulator::remove(int at) {
    const Vertex& v = vertices_[std::size_t(at)];
    vertices_[std::size_t(v.prev)].next = v.next;
    vertices_[std::size_t(v.next)].prev = v.prev;
}
