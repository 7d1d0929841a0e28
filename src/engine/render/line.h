#pragma once
// A line through points in the object's local space (a rope), with a width and a colour.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/render/draw_lists.h"

namespace wl {

class Line : public Drawable {
    WL_COMPONENT(Line)
  public:
    Line() : Drawable(DrawKind::Line) {
        wantHooks(0);
        wantEvents(0);
    }
    std::vector<Vec3> points;
    float width = 0.15f;
    Color color{0.25f, 0.18f, 0.1f, 1};
    int sortingOrder = 0;
    int createOrder() const override { return -1; }
    int drawOrder() const override { return sortingOrder; }
    int pointCount() const { return int(points.size()); }
    void setPoint(int i, Vec3 p) {
        if (i >= 0 && i < int(points.size())) points[size_t(i)] = p;
    }
    static void describe(Describer<Line>& d) {
        d.field("points", &Line::points)
            .field("width", &Line::width)
            .field("color", &Line::color)
            .field("sortingOrder", &Line::sortingOrder);
    }
};

}  // namespace wl
