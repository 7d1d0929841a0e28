/*
 * Reads the physics settings from JSON, all or nothing, and answers lookups of layer pairs and
 * materials. loadPhysicsSettings() fetches the text and hands it to parsePhysicsSettings(), which
 * parses it and runs a Reader over the tree. The Reader fills a fresh PhysicsSettings, so members
 * left out keep their defaults, and a half-filled object is dropped at the first fault. The error
 * text carries the place of that fault.
 */
#include "engine/physics/physics_settings.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/json.h"

namespace wl {

PhysicsSettings::PhysicsSettings() {
    // All bits set: every layer collides with every other until a matrix or setLayersCollide()
    // says otherwise.
    for (auto& row : collisionMatrix) row = 0xffffffffu;
}

bool PhysicsSettings::layersCollide(int a, int b) const {
    // Layers outside 0 to 31 count as colliding. The test also keeps the index inside the array
    // and the shift below 32, beyond which it is undefined.
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (collisionMatrix[a] >> b) & 1u;
}

// Writes both halves of the pair to keep the matrix symmetric: switching off 2 and 5 clears bit 5
// of row 2 and bit 2 of row 5. Out-of-range layers are ignored.
void PhysicsSettings::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (collide) {
        collisionMatrix[a] |= 1u << b;
        collisionMatrix[b] |= 1u << a;
    } else {
        collisionMatrix[a] &= ~(1u << b);
        collisionMatrix[b] &= ~(1u << a);
    }
}

// Returns the first match, or null for an unknown name. The pointer leads into `materials` and is
// valid only until that vector changes or its settings object goes away.
const PhysicsMaterial* PhysicsSettings::material(std::string_view name) const {
    for (auto& m : materials)
        if (m.name == name) return &m;
    return nullptr;
}

namespace {

// Walks the parsed tree and stops at the first fault. The checks return false through fail(), so
// each caller can pass the failure straight up.
class Reader {
  public:
    Reader(std::string file) : file_(std::move(file)) {}
    std::string error;

    bool fail(const JsonValue& at, const std::string& what) {
        // The first message wins, so a later failure on the way out cannot hide the original
        // place.
        if (error.empty())
            error = file_ + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " + what;
        return false;
    }
    bool number(const JsonValue& v, float& out, const char* what) {
        if (!v.isNumber() || !std::isfinite(v.number))
            return fail(v, std::string(what) + " must be a number");
        out = float(v.number);
        return true;
    }
    // The range is tested before the conversion, so the cast to int cannot overflow. 8 passes; 0,
    // 8.5 and 101 are refused.
    bool count(const JsonValue& v, int& out, const char* what) {
        if (!v.isNumber() || !v.integral || v.number < 1 || v.number > 100)
            return fail(v, std::string(what) + " must be a whole number from 1 to 100");
        out = int(v.number);
        return true;
    }

    bool read(const JsonValue& root, PhysicsSettings& s) {
        if (!root.isObject())
            return fail(root, "expected an object with gravity, iterations, layers and materials");
        static const char* const kKeys[] = {"gravity",        "velocityIterations", "positionIterations",
                                            "layerNames",     "collisionMatrix",    "materials",
                                            "defaultMaterial"};
        // Unknown keys are refused before anything is read, so a misspelled member is reported
        // instead of quietly leaving a default in force.
        for (auto& [key, value] : root.object) {
            bool known = false;
            for (const char* k : kKeys) known = known || key == k;
            if (!known)
                return fail(value,
                            "unknown member \"" + key +
                                "\" (expected gravity, velocityIterations, positionIterations, layerNames, "
                                "collisionMatrix, materials, defaultMaterial)");
        }
        if (const JsonValue* g = root.find("gravity")) {
            if (!g->isArray() || g->array.size() != 2) return fail(*g, "gravity must be [x, y]");
            if (!number(g->array[0], s.gravity.x, "gravity x") ||
                !number(g->array[1], s.gravity.y, "gravity y"))
                return false;
        }
        if (const JsonValue* v = root.find("velocityIterations"))
            if (!count(*v, s.velocityIterations, "velocityIterations")) return false;
        if (const JsonValue* v = root.find("positionIterations"))
            if (!count(*v, s.positionIterations, "positionIterations")) return false;
        // Names are checked for form but not kept; PhysicsSettings knows layers by number only.
        if (const JsonValue* n = root.find("layerNames")) {
            if (!n->isArray() || n->array.size() > 32)
                return fail(*n, "layerNames must be a list of up to 32 names");
            for (auto& e : n->array)
                if (!e.isString()) return fail(e, "a layer name must be a string");
        }
        if (const JsonValue* m = root.find("collisionMatrix"))
            if (!matrix(*m, s)) return false;
        if (const JsonValue* m = root.find("materials"))
            if (!materials(*m, s)) return false;
        // Must come after the materials, because the name is looked up among those just read. When
        // the member is absent, the built-in default name stays and is not looked up here.
        if (const JsonValue* d = root.find("defaultMaterial")) {
            if (!d->isString()) return fail(*d, "defaultMaterial must be a material name");
            if (!s.material(d->string))
                return fail(*d, "defaultMaterial \"" + d->string + "\" is not among the materials");
            s.defaultMaterial = d->string;
        }
        return true;
    }

  private:
    // 32 rows, one per layer from 0; row i column j is '1' when layers i and j collide, '0' when not.
    // A row may start with a label ending in ':' ("11 Ground: ..."); a label that starts with a number
    // must name the row's own layer. Spaces and '|' may group the columns. The matrix must be symmetric.
    bool matrix(const JsonValue& m, PhysicsSettings& s) {
        if (!m.isArray() || m.array.size() != 32)
            return fail(m, "collisionMatrix must be a list of 32 rows, one per layer from 0 to 31");
        // Rows are gathered apart and copied into the settings only once the whole matrix has
        // passed.
        uint32_t rows[32] = {};
        for (size_t i = 0; i < 32; ++i) {
            const JsonValue& r = m.array[i];
            if (!r.isString())
                return fail(
                    r, "row " + std::to_string(i) + " of collisionMatrix must be a string of 32 '0' or '1'");
            std::string_view bits = r.string;
            if (size_t colon = bits.find(':'); colon != std::string_view::npos) {
                std::string_view label = bits.substr(0, colon);
                while (!label.empty() && label.front() == ' ') label.remove_prefix(1);
                // For "11 Ground: ..." the digits give 11, which must equal the row index, so a
                // row inserted or dropped by mistake shows up. A label starting with a letter is
                // not compared.
                if (!label.empty() && label.front() >= '0' && label.front() <= '9') {
                    size_t n = 0, k = 0;
                    while (k < label.size() && label[k] >= '0' && label[k] <= '9')
                        n = n * 10 + size_t(label[k++] - '0');
                    if (n != i)
                        return fail(r, "row " + std::to_string(i) +
                                           " of collisionMatrix is labelled as layer " + std::to_string(n) +
                                           "; rows go in layer order from 0");
                }
                bits = bits.substr(colon + 1);
            }
            int col = 0;
            for (char ch : bits) {
                if (ch == ' ' || ch == '|') continue;
                // A 33rd digit is refused here, before it could shift by 32; a short row is caught
                // after the loop. The leftmost digit is bit 0, so a row starting "0110" and
                // otherwise zero gives 6.
                if ((ch != '0' && ch != '1') || col >= 32)
                    return fail(r, "row " + std::to_string(i) +
                                       " of collisionMatrix must hold exactly 32 '0' or '1'");
                if (ch == '1') rows[i] |= 1u << col;
                ++col;
            }
            if (col != 32)
                return fail(r, "row " + std::to_string(i) + " of collisionMatrix has " + std::to_string(col) +
                                   " columns, expected 32");
        }
        // Taking only j below i visits each of the 496 pairs once; the diagonal mirrors itself and
        // needs no test.
        for (int i = 0; i < 32; ++i)
            for (int j = 0; j < i; ++j)
                if (((rows[i] >> j) & 1u) != ((rows[j] >> i) & 1u))
                    return fail(m.array[size_t(i)], "collisionMatrix is not symmetric: layer " +
                                                        std::to_string(i) + " with " + std::to_string(j) +
                                                        " differs from layer " + std::to_string(j) +
                                                        " with " + std::to_string(i));
        for (int i = 0; i < 32; ++i) s.collisionMatrix[i] = rows[i];
        return true;
    }

    // The list is replaced, not added to. A material may leave out either member: {"friction":
    // 0.05} keeps bounciness at 0, and an empty object gives friction 0.4. Neither value has an
    // upper bound here.
    bool materials(const JsonValue& m, PhysicsSettings& s) {
        if (!m.isObject()) return fail(m, "materials must map names to {\"friction\": f, \"bounciness\": b}");
        s.materials.clear();
        for (auto& [name, v] : m.object) {
            if (!v.isObject())
                return fail(v, "material \"" + name + "\" must be {\"friction\": f, \"bounciness\": b}");
            PhysicsMaterial mat;
            mat.name = name;
            for (auto& [key, x] : v.object) {
                if (key == "friction") {
                    if (!number(x, mat.friction, "friction")) return false;
                    if (mat.friction < 0) return fail(x, "friction must not be negative");
                } else if (key == "bounciness") {
                    if (!number(x, mat.bounciness, "bounciness")) return false;
                    if (mat.bounciness < 0) return fail(x, "bounciness must not be negative");
                } else {
                    return fail(x, "unknown member \"" + key + "\" of material \"" + name +
                                       "\" (expected friction, bounciness)");
                }
            }
            s.materials.push_back(mat);
        }
        return true;
    }

    std::string file_;
};

}  // namespace

// Exactly one of `settings` and `error` is filled in. `fileName` serves only the messages; no file
// is opened here.
PhysicsSettingsResult parsePhysicsSettings(std::string_view text, const std::string& fileName) {
    PhysicsSettingsResult r;
    JsonError je;
    auto doc = parseJson(text, je);
    if (!doc) {
        r.error =
            fileName + ":" + std::to_string(je.line) + ":" + std::to_string(je.column) + ": " + je.message;
        return r;
    }
    PhysicsSettings s;
    Reader reader(fileName);
    if (!reader.read(*doc, s)) {
        r.error = reader.error;
        return r;
    }
    r.settings = std::move(s);
    return r;
}

PhysicsSettingsResult loadPhysicsSettings(const std::string& path) {
    // Binary mode hands the parser the bytes as they are in the file, without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        PhysicsSettingsResult r;
        r.error = path + ": cannot open the file";
        return r;
    }
    std::stringstream ss;
    // An empty file sets the fail bit on `ss`, but str() still returns an empty text, which goes
    // to the parser like any other.
    ss << in.rdbuf();
    return parsePhysicsSettings(ss.str(), path);
}

}  // namespace wl
