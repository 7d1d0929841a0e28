/*
 * Turns JSON descriptions of vector sprites into checked shape lists and finds them by name.
 * Loading goes from a folder through its files to one document at a time, where a reader fills
 * each shape and keeps the first error with its file, line and column. Bounds are then measured on
 * the points of each shape's grown outline. The library itself is held by the asset catalogue's
 * name check; the functions at the end put it there and get it back.
 */
#include "engine/render/sprite_library.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/json.h"
#include "engine/core/services.h"
#include "engine/render/geometry.h"

namespace wl {

namespace {

// Appends steps + 1 points, both end angles included: 0 to 90 degrees in 2 steps gives points at
// 0, 45 and 90.
void arc(Vec2 c, float r, float fromDeg, float toDeg, int steps, std::vector<Vec2>& out) {
    for (int i = 0; i <= steps; ++i) {
        float a = (fromDeg + (toDeg - fromDeg) * float(i) / float(steps)) * kDeg2Rad;
        out.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
}

}  // namespace

// Builds the points around the origin and moves them to the centre last. Old contents of `out` are
// dropped, and a polygon with fewer than 3 points leaves it empty.
void SpriteShape::boundary(float grow, int segments, std::vector<Vec2>& out) const {
    out.clear();
    segments = std::max(segments, 8);
    int quarter = std::max(2, segments / 4);
    switch (kind) {
        case Kind::Circle:
        case Kind::Ellipse: {
            const bool circle = kind == Kind::Circle;
            float rx = (circle ? radius : size.x * 0.5f) + grow, ry = (circle ? radius : size.y * 0.5f) + grow;
            for (int i = 0; i < segments; ++i) {
                float a = 2 * kPi * float(i) / float(segments);
                out.push_back({std::cos(a) * rx, std::sin(a) * ry});
            }
            break;
        }
        case Kind::Box: {
            float hx = size.x * 0.5f + grow, hy = size.y * 0.5f + grow;
            out = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
            break;
        }
        case Kind::RoundedBox:
        case Kind::Capsule: {
            float hx = size.x * 0.5f, hy = size.y * 0.5f;
            // A capsule is a rounded box whose corner radius is half its shorter side. A rounded
            // box's own radius is clamped to that limit, since a larger one would put the corner
            // centres past the middle.
            float r = kind == Kind::Capsule ? std::min(hx, hy) : std::clamp(radius, 0.0f, std::min(hx, hy));
            // The corner centres stay put and only the arc radius grows, so straight sides move
            // out by exactly `grow`. Size 2 by 1 with radius 0.2 and grow 0.1 has centres at 0.8,
            // 0.3 and arcs of 0.3.
            float ix = hx - r, iy = hy - r, rr = r + grow;
            if (rr <= 0) {
                out = {{-hx - grow, -hy - grow},
                       {hx + grow, -hy - grow},
                       {hx + grow, hy + grow},
                       {-hx - grow, hy + grow}};
                break;
            }
            int steps = kind == Kind::Capsule ? std::max(4, segments / 2) / 2 : quarter;
            arc({ix, -iy}, rr, -90, 0, steps, out);
            arc({ix, iy}, rr, 0, 90, steps, out);
            arc({-ix, iy}, rr, 90, 180, steps, out);
            arc({-ix, -iy}, rr, 180, 270, steps, out);
            // Arcs that meet (a capsule's straight side of zero length) leave duplicate points.
            out.erase(std::unique(out.begin(), out.end(),
                                  [](Vec2 a, Vec2 b) { return (a - b).sqrLength() < 1e-12f; }),
                      out.end());
            if (out.size() > 1 && (out.front() - out.back()).sqrLength() < 1e-12f) out.pop_back();
            break;
        }
        case Kind::Polygon: {
            int n = int(points.size());
            if (n < 3) break;
            // The offset below takes the right-hand side of each edge as outside, which holds only
            // for counter-clockwise points, so a polygon given the other way round is reversed.
            bool ccw = signedArea2(points.data(), n) >= 0;
            std::vector<Vec2> p(points);
            if (!ccw) std::reverse(p.begin(), p.end());
            if (grow == 0) {
                out = p;
                break;
            }
            // Mitred offset; very sharp corners are capped so a spike does not shoot off.
            for (int i = 0; i < n; ++i) {
                Vec2 a = p[size_t((i + n - 1) % n)], b = p[size_t(i)], c = p[size_t((i + 1) % n)];
                Vec2 e0 = (b - a).normalized(), e1 = (c - b).normalized();
                // Outward normals of the edges before and after the corner: an edge running along
                // +x gets (0, -1), which is below it and so outside.
                Vec2 n0{e0.y, -e0.x}, n1{e1.y, -e1.x};
                Vec2 m = (n0 + n1).normalized();
                float cosHalf = m.dot(n1);
                // Along the mitre a corner moves by grow / cosHalf, 1.41 times `grow` at a right
                // angle. Below 0.35 two points cut the corner off instead, so the result can have
                // more points than the polygon.
                if (cosHalf < 0.35f) {
                    out.push_back(b + n0 * grow);
                    out.push_back(b + n1 * grow);
                } else {
                    out.push_back(b + m * (grow / cosHalf));
                }
            }
            break;
        }
    }
    if (rotation != 0 || center.x != 0 || center.y != 0) {
        Affine2 t = Affine2::trs(center, rotation, {1, 1});
        for (auto& q : out) q = t.apply(q);
    }
}

float SpriteShape::extent() const {
    float r = 0;
    switch (kind) {
        case Kind::Circle:
            r = radius;
            break;
        case Kind::Polygon:
            for (auto& p : points) r = std::max(r, p.length());
            break;
        default:
            r = Vec2{size.x * 0.5f, size.y * 0.5f}.length();
            break;
    }
    float grow = outlineWidth;
    // The mitre limit in boundary() allows at most 1 / 0.35, about 2.86 times the width, so 3
    // covers it.
    if (kind == Kind::Polygon) grow *= 3;  // mitred corners reach further than the width
    return center.length() + r + grow;
}

namespace {

// Checks JSON values and copies them into sprite data. The readers of single values leave their
// target alone on failure. The file name is held by reference and must outlive the reader.
struct Reader {
    const std::string& file;
    std::string error;

    // Keeps the first message only, and returns false so a check can report and give up in one
    // statement.
    bool fail(const JsonValue& at, const std::string& what) {
        if (error.empty())
            error = file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " + what;
        return false;
    }

    bool number(const JsonValue& v, float& out, const char* what) {
        if (!v.isNumber()) return fail(v, std::string(what) + " must be a number, found " + v.typeName());
        out = float(v.number);
        return true;
    }

    bool boolean(const JsonValue& v, bool& out, const char* what) {
        if (!v.isBool()) return fail(v, std::string(what) + " must be true or false, found " + v.typeName());
        out = v.boolean;
        return true;
    }

    bool vec2(const JsonValue& v, Vec2& out, const char* what) {
        if (!v.isArray() || v.array.size() != 2 || !v.array[0].isNumber() || !v.array[1].isNumber())
            return fail(v, std::string(what) + " must be [x, y]");
        out = {float(v.array[0].number), float(v.array[1].number)};
        return true;
    }

    static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool color(const JsonValue& v, Color& out, const char* what) {
        if (v.isString()) {
            const std::string& s = v.string;
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
                float ch[4] = {1, 1, 1, 1};
                bool ok = true;
                // Each pair of digits is one channel: "c5" is 12 * 16 + 5 = 197, stored as 0.77.
                // Six digits leave alpha at 1. A bad digit writes a useless value, but `ok` keeps
                // it from `out`.
                for (size_t i = 1, k = 0; i + 1 < s.size(); i += 2, ++k) {
                    int hi = hex(s[i]), lo = hex(s[i + 1]);
                    if (hi < 0 || lo < 0) ok = false;
                    ch[k] = float(hi * 16 + lo) / 255.0f;
                }
                if (ok) {
                    out = {ch[0], ch[1], ch[2], ch[3]};
                    return true;
                }
            }
            return fail(v, std::string(what) + " must be \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]");
        }
        if (v.isArray() && (v.array.size() == 3 || v.array.size() == 4)) {
            float ch[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < v.array.size(); ++i) {
                if (!v.array[i].isNumber())
                    return fail(v.array[i], std::string(what) + " channels must be numbers 0..1");
                ch[i] = clampf(float(v.array[i].number), 0, 1);
            }
            out = {ch[0], ch[1], ch[2], ch[3]};
            return true;
        }
        return fail(v, std::string(what) + " must be \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]");
    }

    // Fields can come in any order, so the type is looked up first, the sprite's defaults go in
    // next, and rules that need several fields wait until all are read. On failure `s` may be half
    // filled and must be dropped.
    bool shape(const JsonValue& v, SpriteShape& s, const Color& defOutline, float defWidth, bool defTinted) {
        if (!v.isObject()) return fail(v, "a shape must be an object with a \"type\"");
        const JsonValue* type = v.find("type");
        if (!type || !type->isString())
            return fail(v, "a shape needs a \"type\": circle, ellipse, box, roundedBox, capsule or polygon");
        static const std::pair<const char*, SpriteShape::Kind> kinds[] = {
            {"circle", SpriteShape::Kind::Circle},   {"ellipse", SpriteShape::Kind::Ellipse},
            {"box", SpriteShape::Kind::Box},         {"roundedBox", SpriteShape::Kind::RoundedBox},
            {"capsule", SpriteShape::Kind::Capsule}, {"polygon", SpriteShape::Kind::Polygon}};
        bool known = false;
        for (auto& [n, k] : kinds)
            if (type->string == n) s.kind = k, known = true;
        if (!known)
            return fail(*type, "unknown shape type \"" + type->string +
                                   "\" (circle, ellipse, box, roundedBox, capsule or polygon)");
        s.outline = defOutline;
        s.outlineWidth = defWidth;
        s.outlineTinted = defTinted;
        bool haveSize = false, haveRadius = false;
        for (auto& [key, val] : v.object) {
            bool ok = true;
            if (key == "type") continue;
            if (key == "center")
                ok = vec2(val, s.center, "\"center\"");
            else if (key == "size")
                ok = vec2(val, s.size, "\"size\""), haveSize = true;
            else if (key == "radius")
                ok = number(val, s.radius, "\"radius\""), haveRadius = true;
            else if (key == "rotation")
                ok = number(val, s.rotation, "\"rotation\"");
            else if (key == "fill") {
                if (val.isNull())
                    s.filled = false;
                else
                    ok = color(val, s.fill, "\"fill\"");
            } else if (key == "outline") {
                // Null removes the outline through its width, which also undoes a width inherited
                // from the sprite.
                if (val.isNull())
                    s.outlineWidth = 0;
                else
                    ok = color(val, s.outline, "\"outline\"");
            } else if (key == "outlineWidth")
                ok = number(val, s.outlineWidth, "\"outlineWidth\"");
            else if (key == "outlineTint")
                ok = boolean(val, s.outlineTinted, "\"outlineTint\"");
            else if (key == "points") {
                if (!val.isArray()) return fail(val, "\"points\" must be an array of [x, y]");
                s.points.clear();
                for (auto& p : val.array) {
                    Vec2 q;
                    if (!vec2(p, q, "a polygon point")) return false;
                    s.points.push_back(q);
                }
            } else
                return fail(val, "unknown shape field \"" + key + "\"");
            if (!ok) return false;
        }
        if (s.outlineWidth < 0) return fail(v, "\"outlineWidth\" must not be negative");
        if (s.kind == SpriteShape::Kind::Polygon) {
            if (s.points.size() < 3) return fail(v, "a polygon needs at least 3 points");
            // Either winding is accepted, as boundary() puts the points in order later. Three
            // points on one line enclose nothing and are refused.
            if (std::fabs(signedArea2(s.points.data(), int(s.points.size()))) < 1e-9f)
                return fail(v, "a polygon must enclose some area");
        } else if (s.kind == SpriteShape::Kind::Circle) {
            // A circle may be given by its size instead: [2, 1] makes the radius 0.5, from the
            // shorter side. An explicit radius wins, and with neither the default of 0.5 stands.
            if (haveSize && !haveRadius) s.radius = std::min(s.size.x, s.size.y) * 0.5f;
            if (s.radius <= 0) return fail(v, "a circle needs a positive \"radius\"");
        } else if (s.size.x <= 0 || s.size.y <= 0) {
            return fail(v, "\"size\" must be positive");
        }
        return true;
    }
};

}  // namespace

// All or nothing: an error leaves the library as it was. A name already in the library or used
// earlier in the document is an error, not a replacement.
std::string SpriteLibrary::addJson(std::string_view text, const std::string& fileName) {
    JsonError jerr;
    auto doc = parseJson(text, jerr);
    if (!doc)
        return fileName + ":" + std::to_string(jerr.line) + ":" + std::to_string(jerr.column) + ": " +
               jerr.message;
    Reader r{fileName, {}};
    if (!doc->isObject()) return (r.fail(*doc, "a sprite file is an object of sprites by name"), r.error);
    std::map<std::string, SpriteDef, std::less<>> added;
    for (auto& [name, val] : doc->object) {
        if (name.empty()) return (r.fail(val, "a sprite needs a name"), r.error);
        if (sprites_.count(name) || added.count(name))
            return (r.fail(val, "sprite \"" + name + "\" is defined twice"), r.error);
        if (!val.isObject())
            return (r.fail(val, "sprite \"" + name + "\" must be an object with \"shapes\""), r.error);
        Color defOutline{0.14f, 0.1f, 0.08f, 1};
        float defWidth = 0;
        bool defTinted = true;
        const JsonValue* shapes = nullptr;
        for (auto& [key, v] : val.object) {
            // Only remembered here, because the shapes need the sprite's outline defaults, which
            // may be written after them.
            if (key == "shapes")
                shapes = &v;
            else if (key == "outline") {
                if (!r.color(v, defOutline, "\"outline\"")) return r.error;
            } else if (key == "outlineWidth") {
                if (!r.number(v, defWidth, "\"outlineWidth\"")) return r.error;
            } else if (key == "outlineTint") {
                if (!r.boolean(v, defTinted, "\"outlineTint\"")) return r.error;
            } else
                return (r.fail(v, "unknown sprite field \"" + key + "\" in \"" + name + "\""), r.error);
        }
        if (!shapes || !shapes->isArray() || shapes->array.empty())
            return (r.fail(val, "sprite \"" + name + "\" needs a non-empty \"shapes\" array"), r.error);
        SpriteDef def;
        def.name = name;
        for (auto& sv : shapes->array) {
            SpriteShape s;
            if (!r.shape(sv, s, defOutline, defWidth, defTinted)) return r.error;
            def.shapes.push_back(std::move(s));
        }
        Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
        std::vector<Vec2> pts;
        for (auto& s : def.shapes) {
            // Measured with the outline included: a box of size 1 with a width of 0.06 reaches
            // from -0.56 to 0.56.
            s.boundary(s.outlineWidth, 48, pts);
            for (auto p : pts) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
            def.radius = std::max(def.radius, s.extent());
        }
        def.boundsMin = lo;
        def.boundsMax = hi;
        added.emplace(name, std::move(def));
    }
    // Map entries stay where they are when others are added, so pointers handed out earlier by
    // find() remain valid.
    for (auto& [n, d] : added) sprites_.emplace(n, std::move(d));
    return {};
}

std::string SpriteLibrary::addDirectory(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return {};
    std::vector<fs::path> files;
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // A directory lists its files in no particular order; sorting makes the load order, and so the
    // first error reported, the same on each run.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        if (!in) return f.string() + ": cannot be read";
        std::stringstream ss;
        ss << in.rdbuf();
        std::string err = addJson(ss.str(), f.string());
        // Stops at the first bad file. Files before it have been added and stay; those after it
        // are not read.
        if (!err.empty()) return err;
    }
    return {};
}

const SpriteDef* SpriteLibrary::find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

// Numbers start at 1 because 0 in a reference means that nothing was found. The counter is atomic,
// so libraries made on different threads still get different numbers.
SpriteLibrary::Serial::Serial() {
    static std::atomic<uint64_t> next{1};
    value = next++;
}

const SpriteDef* SpriteLibrary::resolve(const SpriteRef& r) const {
    // The order matters: the serial is compared before the pointer is followed, since a pointer
    // from another library may no longer point at anything. The name comes last, to notice a
    // reference that was renamed.
    if (r.resolved && r.resolvedBy == serial_.value && r.resolved->name == r.name) return r.resolved;
    const SpriteDef* d = find(r.name);
    r.resolved = d;
    // A miss is not remembered, so a name that is added later is found on the next call.
    r.resolvedBy = d ? serial_.value : 0;
    return d;
}

std::vector<std::string> SpriteLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [n, d] : sprites_) out.push_back(n);
    return out;
}

namespace {
// The catalogue check owns the library, so the services carry it without a field of their own.
struct SpriteCatalogCheck {
    std::shared_ptr<const SpriteLibrary> lib;
    bool operator()(std::string_view name) const { return lib && lib->has(name); }
};
}  // namespace

// Replaces the check installed before. The callable must be exactly this type, because the two
// getters below ask for it by type and return null for another.
void installSpriteLibrary(Services& s, std::shared_ptr<const SpriteLibrary> lib) {
    s.assets.sprite = SpriteCatalogCheck{std::move(lib)};
}

std::string loadSpriteLibrary(Services& s) {
    auto lib = std::make_shared<SpriteLibrary>();
    std::string dir = (s.dataDir.empty() ? std::string("data") : s.dataDir) + "/sprites";
    std::string err = lib->addDirectory(dir);
    // Installed even after an error, so the sprites of the files read before the bad one can be
    // used.
    installSpriteLibrary(s, lib);
    return err;
}

std::shared_ptr<const SpriteLibrary> sharedSpriteLibrary(const Services& s) {
    if (auto* c = s.assets.sprite.target<SpriteCatalogCheck>()) return c->lib;
    return nullptr;
}

// A plain pointer without ownership: it is good only while the installed library, or another
// owner, stays.
const SpriteLibrary* spriteLibrary(const Services& s) {
    if (auto* c = s.assets.sprite.target<SpriteCatalogCheck>()) return c->lib.get();
    return nullptr;
}

}  // namespace wl
