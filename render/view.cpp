#include "render/view.h"

#include <algorithm>

namespace {

struct NamedView {
    const char* name;
    ViewName view;
};

const NamedView kViews[] = {{"front", ViewName::Front}, {"back", ViewName::Back},
                            {"left", ViewName::Left},   {"right", ViewName::Right},
                            {"top", ViewName::Top},     {"bottom", ViewName::Bottom},
                            {"iso", ViewName::Iso}};

// The picture's right is forward x up-hint, its up completes the frame.
ViewAxes axesLookingAlong(Vec3f forward, Vec3f upHint) {
    ViewAxes axes;
    axes.forward = normalized(forward);
    axes.right = normalized(cross(axes.forward, upHint));
    axes.up = cross(axes.right, axes.forward);
    return axes;
}

}  // namespace

bool parseViewName(const std::string& text, ViewName& view) {
    for (const NamedView& v : kViews)
        if (text == v.name) {
            view = v.view;
            return true;
        }
    return false;
}

const char* viewNameList() { return "front, back, left, right, top, bottom, iso"; }

ViewAxes viewAxes(ViewName view) {
    const Vec3f zUp{0, 0, 1};
    switch (view) {
        case ViewName::Front:
            return axesLookingAlong({0, 1, 0}, zUp);
        case ViewName::Back:
            return axesLookingAlong({0, -1, 0}, zUp);
        case ViewName::Left:
            return axesLookingAlong({1, 0, 0}, zUp);
        case ViewName::Right:
            return axesLookingAlong({-1, 0, 0}, zUp);
        case ViewName::Top:
            return axesLookingAlong({0, 0, -1}, {0, 1, 0});
        case ViewName::Bottom:
            return axesLookingAlong({0, 0, 1}, {0, -1, 0});
        case ViewName::Iso:
            return axesLookingAlong({-1, 1, -1}, zUp);
    }
    return axesLookingAlong({0, 1, 0}, zUp);
}

void ViewExtent::include(Vec3f world) {
    const Vec3f p{dot(world, axes_.right), dot(world, axes_.up), dot(world, axes_.forward)};
    if (empty_) {
        low_ = high_ = p;
        empty_ = false;
        return;
    }
    low_ = {std::min(low_.x, p.x), std::min(low_.y, p.y), std::min(low_.z, p.z)};
    high_ = {std::max(high_.x, p.x), std::max(high_.y, p.y), std::max(high_.z, p.z)};
}

Projection::Projection(const ViewExtent& extent, int width, int height, float margin)
    : axes_(extent.axes()), halfWidth_(float(width) * 0.5f), halfHeight_(float(height) * 0.5f) {
    if (extent.empty()) return;
    const float spanRight = extent.high().x - extent.low().x,
                spanUp = extent.high().y - extent.low().y;
    const float usable = std::max(0.0f, 1.0f - 2.0f * margin);
    // A flat extent (a line or a point seen edge-on) is fitted along the side it has.
    float scale = 0.0f;
    if (spanRight > 0.0f) scale = float(width) * usable / spanRight;
    if (spanUp > 0.0f) {
        const float byHeight = float(height) * usable / spanUp;
        scale = scale > 0.0f ? std::min(scale, byHeight) : byHeight;
    }
    if (scale > 0.0f && std::isfinite(scale)) scale_ = scale;
    centreRight_ = (extent.low().x + extent.high().x) * 0.5f;
    centreUp_ = (extent.low().y + extent.high().y) * 0.5f;
}

Vec3f Projection::toScreen(Vec3f world) const {
    return {halfWidth_ + (dot(world, axes_.right) - centreRight_) * scale_,
            halfHeight_ - (dot(world, axes_.up) - centreUp_) * scale_, dot(world, axes_.forward)};
}
