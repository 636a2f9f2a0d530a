// The per-vector steps of the baking and axis passes, shared by the passes that run one step over
// a whole scene and the pass that runs several of them in one walk over each object's records.
#pragma once

#include "model/scene.h"

// Carries an object's geometry into world space: points by its world matrix, normals by the
// matrix that keeps them perpendicular to their surfaces, normalised afterwards.
class WorldBaking {
  public:
    explicit WorldBaking(const Mat4& world);
    Vec3 point(const Vec3& p) const { return transformPoint(p, world_); }
    void normal(Vec3& n) const {
        n = transformPoint(n, normalMatrix_);
        n.normalize();
    }

  private:
    Mat4 world_;
    Mat4 normalMatrix_;
};

// Re-expresses vectors from one axis convention (AxisCode per stored component) in another.
class AxisRouting {
  public:
    // False when either triple does not name each of X, Y and Z (then nothing is to be routed).
    bool set(int sourceX, int sourceY, int sourceZ, int targetX, int targetY, int targetZ);
    // A direction or position: components move and change sign with their axes.
    void vector(Vec3& v) const { route(v, negate_); }
    // A scale travels sign-free: a factor says how much an axis stretches, whichever way it points.
    void scale(Vec3& v) const {
        static const bool none[3] = {false, false, false};
        route(v, none);
    }
    void transform(Transform& t) const;
    // An object's placements: its transform, its auxiliary transform and its keys.
    void placements(SceneObject& object) const;

  private:
    void route(Vec3& v, const bool negate[3]) const {
        const float in[3] = {v.x, v.y, v.z};
        float out[3];
        for (int i = 0; i < 3; ++i) out[i] = negate[i] ? -in[from_[i]] : in[from_[i]];
        v.set(out[0], out[1], out[2]);
    }

    int from_[3] = {0, 1, 2};  // the stored component each target component is taken from
    bool negate_[3] = {false, false, false};
};
