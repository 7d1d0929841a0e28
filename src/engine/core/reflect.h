#pragma once
// Component types, their fields and their callable operations, declared once next to each class:
//
//   void MyComp::describe(Describer<MyComp>& d) {
//       d.field("speed", &MyComp::speed).field("_target", &MyComp::_target);
//       d.method("NewGame", &MyComp::NewGame);
//   }
//
// The content loader fills fields from data files through these tables; messages, button actions
// and animation events call operations by name through them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/json.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace wl {

// What the loader offers to field readers while it builds one file.
class BindContext {
public:
    virtual ~BindContext() = default;
    virtual void error(const JsonValue& at, const std::string& message) = 0;
    // A "#path" or "#path:Type" reference, resolved once the whole tree of the file is built.
    // `bind` gets the object (never null) and the type named after ':' (may be empty); it returns an
    // error text, or an empty string when it took the reference.
    virtual void deferRef(const JsonValue& at, std::function<std::string(SceneObject&, std::string_view)> bind) = 0;
    virtual TemplateRef loadTemplate(const JsonValue& at, std::string_view path) = 0;
    virtual bool spriteExists(std::string_view name) = 0;
    virtual bool clipExists(std::string_view name) = 0;
    virtual bool materialExists(std::string_view name) = 0;
};

// A list of actions (button clicks, value changes): calls by name from data, or code callbacks.
class ActionList {
public:
    struct Action {
        Ref<Component> target;
        std::string method;
        JsonValue arg;
        std::function<void()> fn;
    };
    void clear() { actions_.clear(); }
    void add(std::function<void()> fn) { actions_.push_back(Action{{}, {}, {}, std::move(fn)}); }
    void add(Component* target, std::string method, JsonValue arg = {}) {
        actions_.push_back(Action{target, std::move(method), std::move(arg), {}});
    }
    size_t size() const { return actions_.size(); }
    // Runs every action in order. A removed target is skipped; an unknown operation is logged.
    void invoke() const;
    // As invoke, with a value for actions given without an argument of their own (sliders).
    void invoke(float value) const;
    std::vector<Action>& actions() { return actions_; }

private:
    std::vector<Action> actions_;
};

// Reads one field kind from JSON. Returns false after reporting through ctx.
template <class F, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static constexpr const char* kind = "a boolean";
    static bool read(bool& f, const JsonValue& v, BindContext& ctx) {
        if (!v.isBool()) return ctx.error(v, std::string("expected a boolean, found ") + v.typeName()), false;
        f = v.boolean;
        return true;
    }
};

template <>
struct FieldCodec<int> {
    static constexpr const char* kind = "a whole number";
    static bool read(int& f, const JsonValue& v, BindContext& ctx) {
        if (!v.isNumber() || !v.integral || v.number < -2147483648.0 || v.number > 2147483647.0)
            return ctx.error(v, std::string("expected a whole number, found ") + v.typeName()), false;
        f = int(v.number);
        return true;
    }
};

template <>
struct FieldCodec<float> {
    static constexpr const char* kind = "a number";
    static bool read(float& f, const JsonValue& v, BindContext& ctx) {
        if (!v.isNumber()) return ctx.error(v, std::string("expected a number, found ") + v.typeName()), false;
        f = float(v.number);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* kind = "a string";
    static bool read(std::string& f, const JsonValue& v, BindContext& ctx) {
        if (!v.isString()) return ctx.error(v, std::string("expected a string, found ") + v.typeName()), false;
        f = v.string;
        return true;
    }
};

bool readFloats(float* out, size_t minN, size_t maxN, const JsonValue& v, BindContext& ctx, const char* what);

template <>
struct FieldCodec<Vec2> {
    static constexpr const char* kind = "a 2D vector [x, y]";
    static bool read(Vec2& f, const JsonValue& v, BindContext& ctx) {
        float a[2] = {0, 0};
        if (!readFloats(a, 2, 2, v, ctx, kind)) return false;
        f = {a[0], a[1]};
        return true;
    }
};

template <>
struct FieldCodec<Vec3> {
    static constexpr const char* kind = "a vector [x, y] or [x, y, z]";
    static bool read(Vec3& f, const JsonValue& v, BindContext& ctx) {
        float a[3] = {0, 0, 0};
        if (!readFloats(a, 2, 3, v, ctx, kind)) return false;
        f = {a[0], a[1], a[2]};
        return true;
    }
};

bool readColor(Color& f, const JsonValue& v, BindContext& ctx);

template <>
struct FieldCodec<Color> {
    static constexpr const char* kind = "a colour [r, g, b(, a)] or \"#rrggbb(aa)\"";
    static bool read(Color& f, const JsonValue& v, BindContext& ctx) { return readColor(f, v, ctx); }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* kind = "a whole number";
    static bool read(E& f, const JsonValue& v, BindContext& ctx) {
        int i = 0;
        if (!FieldCodec<int>::read(i, v, ctx)) return false;
        f = static_cast<E>(i);
        return true;
    }
};

template <class X>
struct FieldCodec<std::vector<X>> {
    static constexpr const char* kind = "an array";
    static bool read(std::vector<X>& f, const JsonValue& v, BindContext& ctx) {
        if (!v.isArray()) return ctx.error(v, std::string("expected an array, found ") + v.typeName()), false;
        f.clear();
        f.resize(v.array.size());
        bool ok = true;
        for (size_t i = 0; i < v.array.size(); ++i) {
            if constexpr (std::is_same_v<X, bool>) {
                bool b = false;
                ok = FieldCodec<bool>::read(b, v.array[i], ctx) && ok;
                f[i] = b;
            } else {
                ok = FieldCodec<X>::read(f[i], v.array[i], ctx) && ok;
            }
        }
        return ok;
    }
};

bool checkRefSyntax(const JsonValue& v, BindContext& ctx);

template <>
struct FieldCodec<Ref<SceneObject>> {
    static constexpr const char* kind = "an object reference \"#path\"";
    static bool read(Ref<SceneObject>& f, const JsonValue& v, BindContext& ctx) {
        f.reset();
        if (v.isNull()) return true;
        if (!checkRefSyntax(v, ctx)) return false;
        ctx.deferRef(v, [&f](SceneObject& o, std::string_view type) -> std::string {
            if (!type.empty()) return "an object reference takes no component type";
            f = &o;
            return {};
        });
        return true;
    }
};

// Takes the first component of the object (of `type` when given) that `take` accepts; "Type[n]" takes
// the n-th component of that type, counted from 0. Returns an error text, empty on success.
std::string bindComponentRef(SceneObject& o, std::string_view type, const char* wanted,
                             const std::function<bool(Component*)>& take);

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr const char* kind = "a component reference \"#path\" or \"#path:Type\"";
    static bool read(Ref<T>& f, const JsonValue& v, BindContext& ctx) {
        f.reset();
        if (v.isNull()) return true;
        if (!checkRefSyntax(v, ctx)) return false;
        ctx.deferRef(v, [&f](SceneObject& o, std::string_view type) -> std::string {
            return bindComponentRef(o, type, typeid(T).name(), [&f](Component* c) {
                if (auto* t = dynamic_cast<T*>(c)) {
                    f = t;
                    return true;
                }
                return false;
            });
        });
        return true;
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static constexpr const char* kind = "a template \"@path\"";
    static bool read(TemplateRef& f, const JsonValue& v, BindContext& ctx);
};

template <>
struct FieldCodec<SpriteRef> {
    static constexpr const char* kind = "a sprite name";
    static bool read(SpriteRef& f, const JsonValue& v, BindContext& ctx);
};

template <>
struct FieldCodec<ClipRef> {
    static constexpr const char* kind = "a sound clip name";
    static bool read(ClipRef& f, const JsonValue& v, BindContext& ctx);
};

template <>
struct FieldCodec<MaterialRef> {
    static constexpr const char* kind = "a physics material name";
    static bool read(MaterialRef& f, const JsonValue& v, BindContext& ctx);
};

template <>
struct FieldCodec<Curve> {
    static constexpr const char* kind = "a curve [[time, value], ...]";
    static bool read(Curve& f, const JsonValue& v, BindContext& ctx);
};

template <>
struct FieldCodec<ActionList> {
    static constexpr const char* kind = "a list of actions [{\"target\": \"#path:Type\", \"method\": name, \"arg\": value}]";
    static bool read(ActionList& f, const JsonValue& v, BindContext& ctx);
};

// Converts a method argument given in data or a message to the parameter type.
template <class A>
bool readArg(A& out, const JsonValue& v);

struct FieldInfo {
    std::string name;
    std::string kind;
    std::function<bool(Component&, const JsonValue&, BindContext&)> read;
};

struct MethodInfo {
    std::string name;
    bool takesArg = false;
    // Returns false when the argument does not fit the parameter.
    std::function<bool(Component&, const JsonValue&)> call;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    const FieldInfo* field(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const MethodInfo* method(std::string_view n) const {
        for (auto& m : methods)
            if (m.name == n) return &m;
        return nullptr;
    }
};

template <class T>
class Describer {
public:
    explicit Describer(TypeInfo& info) : info_(info) {}

    template <class F>
    Describer& field(const char* name, F T::*member) {
        info_.fields.push_back(FieldInfo{name, FieldCodec<F>::kind,
                                         [member](Component& c, const JsonValue& v, BindContext& ctx) {
                                             return FieldCodec<F>::read(static_cast<T&>(c).*member, v, ctx);
                                         }});
        return *this;
    }

    Describer& method(const char* name, void (T::*fn)()) {
        info_.methods.push_back(MethodInfo{name, false, [fn](Component& c, const JsonValue&) {
                                               (static_cast<T&>(c).*fn)();
                                               return true;
                                           }});
        return *this;
    }

    template <class A>
    Describer& method(const char* name, void (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        info_.methods.push_back(MethodInfo{name, true, [fn](Component& c, const JsonValue& v) {
                                               Arg a{};
                                               if (!readArg<Arg>(a, v)) return false;
                                               (static_cast<T&>(c).*fn)(a);
                                               return true;
                                           }});
        return *this;
    }

private:
    TypeInfo& info_;
};

class TypeRegistry {
public:
    template <class T>
    void add() {
        auto info = std::make_unique<TypeInfo>();
        info->name = T::kTypeName;
        info->create = [] { return std::make_unique<T>(); };
        if constexpr (requires(Describer<T>& d) { T::describe(d); }) {
            Describer<T> d(*info);
            T::describe(d);
        }
        byName_[info->name] = info.get();
        types_.push_back(std::move(info));
    }
    const TypeInfo* find(std::string_view name) const {
        auto it = byName_.find(std::string(name));
        return it == byName_.end() ? nullptr : it->second;
    }
    const std::vector<std::unique_ptr<TypeInfo>>& all() const { return types_; }
    // Calls an operation by name on a component. Returns an error text, empty on success.
    std::string call(Component& c, std::string_view method, const JsonValue& arg) const;

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
};

}  // namespace wl
