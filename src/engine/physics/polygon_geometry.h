#pragma once
// Plane polygon helpers for building shapes: cleaning a path, telling whether it crosses itself,
// cutting it into convex pieces small enough for Box2D, and convex hulls.
#include <vector>

#include "engine/core/math.h"

namespace wl::polygon {

// Twice the signed area; positive for counter-clockwise (y up).
float signedArea2(const std::vector<Vec2>& p);
bool allFinite(const std::vector<Vec2>& p);
// Drops a closing point equal to the first and points closer than `weld` to the one before.
std::vector<Vec2> clean(const std::vector<Vec2>& p, float weld);
// Drops points where the path runs straight on (within `tolerance` of twice the triangle area).
std::vector<Vec2> dropCollinear(const std::vector<Vec2>& p, float tolerance);
// No two edges cross or touch, other than neighbours at their shared point.
bool isSimple(const std::vector<Vec2>& p);
// Why a closed path cannot be a shape, or null when it can: too few points, all on one line, crossing
// itself, or (twice) its area below `minArea2`.
const char* pathFault(const std::vector<Vec2>& p, float minArea2);
// Ear clipping of a simple polygon (either winding): index triples into `p`. False if it gave up.
bool triangulate(const std::vector<Vec2>& p, std::vector<int>& triangles);
// Convex pieces of a simple polygon, each with at most `maxVertices` points, counter-clockwise.
std::vector<std::vector<Vec2>> convexPieces(const std::vector<Vec2>& p, int maxVertices);
// Counter-clockwise convex hull, points closer than `weld` merged first (as Box2D does).
std::vector<Vec2> convexHull(const std::vector<Vec2>& p, float weld);

}  // namespace wl::polygon
