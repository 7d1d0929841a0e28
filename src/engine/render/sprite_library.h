#pragma once
// Vector sprites by name, read from data/sprites/*.json. A sprite is a list of shapes in the object's
// local units: circle, ellipse, box, rounded box, capsule or polygon, each with a fill and an
// optional outline. The renderer cuts them into triangles at the size they appear on screen, so
// they stay crisp at every zoom.
//
//   { "crate": { "outline": "#2b2118", "outlineWidth": 0.06,
//                "shapes": [ { "type": "box", "size": [1, 1], "fill": "#c58a4a" },
//                            { "type": "polygon", "points": [[-0.4,-0.4],[0.4,0.4],[0.3,0.4]] } ] } }
// "outlineTint": false (on the sprite or a shape) keeps the outline's colour whatever the tint.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"

namespace wl {

struct Services;

struct SpriteShape {
    enum class Kind { Circle, Ellipse, Box, RoundedBox, Capsule, Polygon };
    Kind kind = Kind::Box;
    Vec2 center;
    Vec2 size{1, 1};           // box, rounded box, capsule, ellipse: full width and height
    float radius = 0.5f;       // circle; corner radius of a rounded box
    float rotation = 0;        // degrees about `center`
    std::vector<Vec2> points;  // polygon, local units (around `center`)
    Color fill{1, 1, 1, 1};
    bool filled = true;
    Color outline{0, 0, 0, 1};
    float outlineWidth = 0;  // local units, drawn outside the fill
    // False: the outline keeps its own colour under the sprite's tint (only the tint's alpha
    // applies), so a dark-tinted figure can still have a light edge.
    bool outlineTinted = true;

    // The outline of the shape grown by `grow` units, counter-clockwise. `segments` is the number of
    // cuts a whole circle gets (round parts use a share of it).
    void boundary(float grow, int segments, std::vector<Vec2>& out) const;
    // The outline's colour under `tint`.
    Color outlineUnder(Color tint) const {
        if (!outlineTinted) return Color{outline.r, outline.g, outline.b, outline.a * tint.a};
        return Color{outline.r * tint.r, outline.g * tint.g, outline.b * tint.b, outline.a * tint.a};
    }
    // Largest distance of any drawn point from the sprite origin.
    float extent() const;
};

struct SpriteDef {
    std::string name;
    std::vector<SpriteShape> shapes;
    Vec2 boundsMin, boundsMax;  // of everything drawn, outlines included
    float radius = 0;           // from the origin, for culling
};

class SpriteLibrary {
  public:
    // Adds the sprites of one JSON document. Returns an error "file:line:column: what", empty on success.
    std::string addJson(std::string_view text, const std::string& fileName);
    // Every *.json under `dir`, in name order. A missing folder is no error (an empty library).
    std::string addDirectory(const std::string& dir);

    const SpriteDef* find(std::string_view name) const;
    // As find(r.name), remembered in `r` until its name changes or another library is asked. Each
    // reference is resolved by one thread at a time (the one drawing its component).
    const SpriteDef* resolve(const SpriteRef& r) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }
    std::vector<std::string> names() const;
    size_t size() const { return sprites_.size(); }

  private:
    // Tells libraries apart in a reference's memory; a copy is another library (its sprites live
    // elsewhere), and sprites are only ever added, so what a reference found stays valid.
    struct Serial {
        uint64_t value;
        Serial();
        Serial(const Serial&) : Serial() {}
        Serial& operator=(const Serial&) {
            *this = Serial();
            return *this;
        }
        Serial& operator=(Serial&&) = default;
    };
    std::map<std::string, SpriteDef, std::less<>> sprites_;
    Serial serial_;
};

// The library of these services: installed with installSpriteLibrary, which also answers the asset
// catalogue's sprite check so the content loader can reject unknown names.
void installSpriteLibrary(Services& s, std::shared_ptr<const SpriteLibrary> lib);
// Loads <dataDir>/sprites and installs it; returns an error text (the sprites that loaded stay).
std::string loadSpriteLibrary(Services& s);
// The installed library, or null.
const SpriteLibrary* spriteLibrary(const Services& s);
std::shared_ptr<const SpriteLibrary> sharedSpriteLibrary(const Services& s);

}  // namespace wl
