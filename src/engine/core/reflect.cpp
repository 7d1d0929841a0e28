/*
 * Turns JSON values into component fields and runs operations by name. Readers report a bad value
 * through the BindContext and return false; references and action targets are only syntax-checked
 * while reading, then bound by callbacks handed to deferRef, when the objects they name exist.
 * Invoking an action list goes through TypeRegistry::call, which finds the operation by the
 * component's type name and converts the JSON argument with readArg. Failures in that second path
 * come back as a bool or an error text, since no BindContext exists at run time.
 */
#include "engine/core/reflect.h"

#include <cstdlib>

#include "engine/core/scene.h"
#include "engine/core/services.h"

namespace wl {

// Elements beyond the array's length are left untouched, so callers preset their defaults in out:
// a missing alpha stays 1, a missing z stays 0. A failure at a later element leaves the earlier
// ones already written, which is why callers pass a local array and copy it only on success.
bool readFloats(float* out, size_t minN, size_t maxN, const JsonValue& v, BindContext& ctx, const char* what) {
    if (!v.isArray() || v.array.size() < minN || v.array.size() > maxN) {
        ctx.error(v, std::string("expected ") + what + ", found " + v.typeName());
        return false;
    }
    for (size_t i = 0; i < v.array.size(); ++i) {
        if (!v.array[i].isNumber()) {
            ctx.error(v.array[i], std::string("expected a number in ") + what);
            return false;
        }
        out[i] = float(v.array[i].number);
    }
    return true;
}

static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool readColor(Color& f, const JsonValue& v, BindContext& ctx) {
    if (v.isString()) {
        const std::string& s = v.string;
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {1, 1, 1, 1};
            // i walks the digit pairs after '#', k the channels; the length check above keeps s[i
            // + 1] inside the string. "#ff8000" gives 255/255 = 1, 128/255 = about 0.502 and 0,
            // with alpha left at 1.
            for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
                int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
                if (hi < 0 || lo < 0) goto bad;
                c[k] = float(hi * 16 + lo) / 255.0f;
            }
            f = {c[0], c[1], c[2], c[3]};
            return true;
        }
    bad:
        ctx.error(v, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        return false;
    }
    float c[4] = {1, 1, 1, 1};
    if (!readFloats(c, 3, 4, v, ctx, "a colour [r, g, b(, a)]")) return false;
    f = {c[0], c[1], c[2], c[3]};
    return true;
}

// Checks the shape only; whether the path names anything is found out when the deferred callback
// runs. Null is rejected here, so a field that may be null must test for it first.
bool checkRefSyntax(const JsonValue& v, BindContext& ctx) {
    if (!v.isString() || v.string.empty() || v.string[0] != '#') {
        ctx.error(v, "expected a reference \"#path\" or \"#path:Type\", or null");
        return false;
    }
    return true;
}

// The take callback both tests and stores: it returns true once it has bound the component, and
// the search stops there.
std::string bindComponentRef(SceneObject& o, std::string_view type, const char* wanted,
                             const std::function<bool(Component*)>& take) {
    // "Type[n]": the n-th component of that type on the object, counted from 0 (a chassis with two
    // wheel joints).
    size_t index = 0;
    if (size_t open = type.find('['); open != std::string_view::npos && !type.empty() && type.back() == ']') {
        // "Wheel[1]" has open = 5 and size 8, so one digit is taken from position 6. The closing
        // ']' tested above lies after open, which keeps the subtraction from wrapping below zero.
        // At most four digits are let through, so std::stoi cannot throw.
        std::string_view digits = type.substr(open + 1, type.size() - open - 2);
        if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return "\"" + std::string(type) + "\": the index in [ ] must be a whole number";
        index = size_t(std::stoi(std::string(digits)));
        type = type.substr(0, open);
        if (type.empty()) return "an index [n] needs a component type before it";
        size_t seen = 0;
        for (auto& c : o.components()) {
            if (type != c->typeName()) continue;
            // Only components whose type name matches are counted. If take refuses the n-th one,
            // the search ends in the error below instead of trying a later component.
            if (seen++ == index) {
                if (take(c.get())) return {};
                break;
            }
        }
        return "object \"" + o.path() + "\" has no " + std::string(type) + " number " + std::to_string(index) +
               " (counted from 0) of the kind this field holds";
    }
    for (auto& c : o.components()) {
        if (!type.empty() && type != c->typeName()) continue;
        if (take(c.get())) return {};
    }
    if (!type.empty()) return "object \"" + o.path() + "\" has no component " + std::string(type) + " of the kind this field holds";
    (void)wanted;
    return "object \"" + o.path() + "\" has no component of the kind this field holds";
}

bool FieldCodec<TemplateRef>::read(TemplateRef& f, const JsonValue& v, BindContext& ctx) {
    f = {};
    if (v.isNull()) return true;
    if (!v.isString() || v.string.size() < 2 || v.string[0] != '@') {
        ctx.error(v, "expected a template \"@templates/...\", or null");
        return false;
    }
    f = ctx.loadTemplate(v, std::string_view(v.string).substr(1));
    return bool(f);
}

template <class R>
static bool readAssetName(R& f, const JsonValue& v, BindContext& ctx, const char* what,
                          bool (BindContext::*exists)(std::string_view)) {
    // Reset first, so a failed read leaves an empty reference and not the previous one.
    f = {};
    if (v.isNull()) return true;
    if (!v.isString()) {
        ctx.error(v, std::string("expected ") + what + ", found " + v.typeName());
        return false;
    }
    // An empty string skips the lookup and is accepted as no asset, the same result as null.
    if (!v.string.empty() && !(ctx.*exists)(v.string)) {
        ctx.error(v, std::string("unknown ") + what + " \"" + v.string + "\"");
        return false;
    }
    f.name = v.string;
    return true;
}

bool FieldCodec<SpriteRef>::read(SpriteRef& f, const JsonValue& v, BindContext& ctx) {
    return readAssetName(f, v, ctx, "sprite", &BindContext::spriteExists);
}
bool FieldCodec<ClipRef>::read(ClipRef& f, const JsonValue& v, BindContext& ctx) {
    return readAssetName(f, v, ctx, "sound clip", &BindContext::clipExists);
}
bool FieldCodec<MaterialRef>::read(MaterialRef& f, const JsonValue& v, BindContext& ctx) {
    return readAssetName(f, v, ctx, "physics material", &BindContext::materialExists);
}

bool FieldCodec<Curve>::read(Curve& f, const JsonValue& v, BindContext& ctx) {
    f.keys.clear();
    if (!v.isArray()) {
        ctx.error(v, "expected a curve [[time, value], ...]");
        return false;
    }
    for (auto& k : v.array) {
        float tv[2];
        if (!readFloats(tv, 2, 2, k, ctx, "a curve key [time, value]")) return false;
        // Equal times pass, so a curve may hold two keys at one time to make a step.
        if (!f.keys.empty() && tv[0] < f.keys.back().time) {
            ctx.error(k, "curve keys must be in time order");
            return false;
        }
        f.keys.push_back({tv[0], tv[1]});
    }
    return true;
}

bool FieldCodec<ActionList>::read(ActionList& f, const JsonValue& v, BindContext& ctx) {
    f.clear();
    if (!v.isArray()) {
        ctx.error(v, std::string("expected ") + kind);
        return false;
    }
    // Sized once before the loop because the deferred callbacks below keep references to the
    // elements. Growing or clearing the list before those callbacks have run would leave the
    // references dangling.
    f.actions().resize(v.array.size());
    for (size_t i = 0; i < v.array.size(); ++i) {
        const JsonValue& a = v.array[i];
        const JsonValue* target = a.isObject() ? a.find("target") : nullptr;
        const JsonValue* method = a.isObject() ? a.find("method") : nullptr;
        if (!target || !method || !method->isString()) {
            ctx.error(a, "an action needs \"target\" and \"method\"");
            return false;
        }
        for (auto& [k, _] : a.object)
            if (k != "target" && k != "method" && k != "arg") {
                ctx.error(a, "unknown member \"" + k + "\" in an action (expected target, method, arg)");
                return false;
            }
        if (!checkRefSyntax(*target, ctx)) return false;
        auto& act = f.actions()[i];
        act.method = method->string;
        if (const JsonValue* arg = a.find("arg")) act.arg = *arg;
        std::string m = method->string;
        // act is held by reference and m by value, since this runs after the loop has ended. With
        // no type given, the first component that has the operation becomes the target; its
        // registered type is consulted, so a wrong method name is reported at load time and not on
        // the first click.
        ctx.deferRef(*target, [&act, m](SceneObject& o, std::string_view type) -> std::string {
            for (auto& c : o.components()) {
                if (!type.empty() && type != c->typeName()) continue;
                const TypeInfo* ti = o.scene().services().types.find(c->typeName());
                if (ti && ti->method(m)) {
                    act.target = c.get();
                    return {};
                }
            }
            return "object \"" + o.path() + "\" has no component with the operation \"" + m + "\"";
        });
    }
    return true;
}

void ActionList::invoke() const {
    // Copy: an action may clear or refill this very list (a dialog rewiring its OK button).
    auto list = actions_;
    for (auto& a : list) {
        if (a.fn) {
            a.fn();
            continue;
        }
        // Resolved inside the loop, so a target removed by an earlier action in the same list is
        // skipped. A callback in fn takes precedence over a target.
        Component* t = a.target.get();
        if (!t) continue;
        std::string err = t->services().types.call(*t, a.method, a.arg);
        if (!err.empty()) t->log().write(err);
    }
}

void ActionList::invoke(float value) const {
    auto list = actions_;
    for (auto& a : list) {
        if (a.fn) {
            a.fn();
            continue;
        }
        Component* t = a.target.get();
        if (!t) continue;
        // An argument set in data wins over the passed value; one written as null counts as not
        // given.
        JsonValue arg = a.arg.isNull() ? JsonValue::makeNumber(value) : a.arg;
        std::string err = t->services().types.call(*t, a.method, arg);
        if (!err.empty()) t->log().write(err);
    }
}

template <>
bool readArg<bool>(bool& out, const JsonValue& v) {
    // The comma assigns out and then yields true, so the result means "converted" and not the
    // value: the string "false" sets out to false and still returns true.
    if (v.isBool()) return out = v.boolean, true;
    if (v.isString() && (v.string == "true" || v.string == "false")) return out = v.string == "true", true;
    if (v.isNumber()) return out = v.number != 0, true;
    return false;
}

template <>
bool readArg<int>(int& out, const JsonValue& v) {
    if (v.isNumber()) return out = int(v.number), true;
    if (v.isString()) {
        char* end = nullptr;
        long n = std::strtol(v.string.c_str(), &end, 10);
        // The whole string must be consumed: "12" passes, "12a" stops at 'a' and fails. The empty
        // string needs its own test, because there end already points at the terminator.
        if (end && *end == '\0' && !v.string.empty()) return out = int(n), true;
    }
    return false;
}

template <>
bool readArg<float>(float& out, const JsonValue& v) {
    if (v.isNumber()) return out = float(v.number), true;
    if (v.isString()) {
        char* end = nullptr;
        float n = std::strtof(v.string.c_str(), &end);
        if (end && *end == '\0' && !v.string.empty()) return out = n, true;
    }
    return false;
}

template <>
bool readArg<std::string>(std::string& out, const JsonValue& v) {
    if (v.isString()) return out = v.string, true;
    // Null becomes an empty string, so an operation taking a string can be called without an
    // argument. Numbers and booleans are refused, not formatted.
    if (v.isNull()) return out.clear(), true;
    return false;
}

std::string TypeRegistry::call(Component& c, std::string_view method, const JsonValue& arg) const {
    const TypeInfo* ti = find(c.typeName());
    // An unregistered type and an unknown method give the same error. The call below returns false
    // only when readArg refuses the argument, in which case the operation has not run; operations
    // without a parameter ignore arg.
    const MethodInfo* m = ti ? ti->method(method) : nullptr;
    if (!m) return std::string("no operation \"") + std::string(method) + "\" on " + c.typeName();
    if (!m->call(c, arg))
        return std::string("operation \"") + std::string(method) + "\" on " + c.typeName() + " cannot take that argument";
    return {};
}

}  // namespace wl
