#include "engine/render/mesh_renderer.h"

#include <cstring>

#include "engine/render/geometry.h"
#include "engine/render/mesh_filter.h"

namespace wl {

const std::vector<int>& MeshRenderer::triangles(const MeshFilter& f) {
    if (!f.triangles.empty()) return f.triangles;
    // FNV-1a over the vertices: cheap to check each frame, and ear clipping a long terrain is not.
    uint64_t h = 1469598103934665603ull ^ f.vertices.size();
    for (auto& v : f.vertices) {
        uint32_t bits[2];
        std::memcpy(&bits[0], &v.x, 4);
        std::memcpy(&bits[1], &v.y, 4);
        for (uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
    }
    if (h != key_ || tris_.empty()) {
        key_ = h;
        tris_.clear();
        std::vector<Vec2> p;
        p.reserve(f.vertices.size());
        for (auto& v : f.vertices) p.push_back(v.xy());
        triangulate(p.data(), int(p.size()), tris_);
    }
    return tris_;
}

}  // namespace wl
