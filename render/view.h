// Orthographic views of a scene whose up axis is +Z: the named views and the mapping of world
// points to pixels, fitted to what is shown.
#pragma once

#include <string>

#include "render/vector.h"

enum class ViewName { Front, Back, Left, Right, Top, Bottom, Iso };

// The view of that name ("front", "back", "left", "right", "top", "bottom", "iso"); false for
// any other text.
bool parseViewName(const std::string& text, ViewName& view);
// The names parseViewName knows, comma-separated, for messages.
const char* viewNameList();

// Unit directions of a view in world coordinates: the picture's right and up, and the direction
// the viewer looks in.
struct ViewAxes {
    Vec3f right, up, forward;
};

// front looks along +Y with +X right and +Z up; back, left and right go round the Z axis; top
// looks down -Z with +Y up, bottom up +Z with -Y up; iso looks from the front-right-top corner.
ViewAxes viewAxes(ViewName view);

// The range of points along a view's three axes.
class ViewExtent {
  public:
    explicit ViewExtent(const ViewAxes& axes) : axes_(axes) {}
    void include(Vec3f world);
    bool empty() const { return empty_; }
    const ViewAxes& axes() const { return axes_; }
    Vec3f low() const { return low_; }    // (right, up, forward) minima
    Vec3f high() const { return high_; }  // (right, up, forward) maxima

  private:
    ViewAxes axes_;
    bool empty_ = true;
    Vec3f low_, high_;
};

// Maps world points to the pixels of a width x height picture: x to the right and y down, in
// pixel units (pixel (i, j) covers [i, i + 1) x [j, j + 1)), and a depth in world units that
// grows away from the viewer. The extent is scaled uniformly to fill the picture less `margin`
// (a fraction of each side) and centred.
class Projection {
  public:
    Projection(const ViewExtent& extent, int width, int height, float margin);
    Vec3f toScreen(Vec3f world) const;
    // Pixels per world unit.
    float scale() const { return scale_; }

  private:
    ViewAxes axes_;
    float scale_ = 1.0f;
    float centreRight_ = 0.0f, centreUp_ = 0.0f;
    float halfWidth_ = 0.0f, halfHeight_ = 0.0f;
};
