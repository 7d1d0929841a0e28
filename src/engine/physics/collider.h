#pragma once
// The base of every collider: trigger flag, offset, shared surface material by name, and the
// fixtures it puts on its body. A collider belongs to the nearest RigidBody on its object or an
// ancestor; with none it is static ground on a static body of its own at its object's pose. The
// layer is its object's layer. Enabling and disabling the component adds and removes its shapes.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

class b2Body;
class b2Fixture;

namespace wl {

class PhysicsWorld;
class RigidBody;

// What a collider's shape code talks to while it builds (implemented by the world). Points given to
// the add calls are in the body's frame; toBody maps the collider object's local points (offset
// already applied by the caller) there, scale included.
class ShapeSink {
  public:
    virtual ~ShapeSink() = default;
    virtual Vec2 toBody(Vec2 objectLocal) const = 0;
    virtual Vec2 scale() const = 0;  // the collider object's world scale
    // Static ground that is not a trigger may use one-sided loops (long outlines, no seams).
    virtual bool staticGround() const = 0;
    // Each returns false (after logging why, naming the object) when the shape is unfit for Box2D.
    virtual bool addCircle(Vec2 center, float radius) = 0;
    virtual bool addConvex(const Vec2* points, int count) = 0;  // 3..8 points, convex
    virtual bool addLoop(const Vec2* points, int count) = 0;    // closed, simple, no repeated end
    virtual void fail(std::string_view what) = 0;               // one log error naming the object
};

// Shape numbers as fields: checked while a data file is read, so that a bad one is reported with
// its file and line (the shape is checked again, scaled, when it is built).
struct ShapeSize {
    Vec2 v;
};
struct ShapeRadius {
    float v = 0;
};
struct ShapePaths {
    std::vector<std::vector<Vec2>> v;
};
template <>
struct FieldCodec<ShapeSize> {
    static constexpr const char* kind = "a size [width, height], both above zero";
    static bool read(ShapeSize& f, const JsonValue& v, BindContext& ctx);
};
template <>
struct FieldCodec<ShapeRadius> {
    static constexpr const char* kind = "a radius above zero";
    static bool read(ShapeRadius& f, const JsonValue& v, BindContext& ctx);
};
template <>
struct FieldCodec<ShapePaths> {
    static constexpr const char* kind = "a list of paths, each a list of [x, y] points";
    static bool read(ShapePaths& f, const JsonValue& v, BindContext& ctx);
};

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;
    int createOrder() const override { return -1; }

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);
    const MaterialRef& sharedMaterial() const { return material_; }
    void setSharedMaterial(MaterialRef m);

    int layer() const;
    // The body whose shapes these are; null for static ground.
    RigidBody* attachedRigidbody() const { return rigidBody_; }
    // True while the collider has shapes in the world.
    bool hasShapes() const { return !fixtures_.empty(); }
    uint32_t id() const { return id_; }

    // Rebuilds the shapes from the current fields and the object's pose relative to its body.
    void rebuild();
    // Re-reads the layer and ignored pairs for existing contacts (after the object's layer changed).
    void refreshFilter();

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onRemove() override;

  protected:
    // Describe the shape through the sink. Returns false when nothing usable was built.
    virtual bool buildShapes(ShapeSink& sink) const = 0;
    // Derived setters call this after changing the shape.
    void shapeChanged();

    template <class T>
    static void describeCollider(Describer<T>& d) {
        d.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger_))
            .field("offset", static_cast<Vec2 T::*>(&Collider::offset_))
            .field("sharedMaterial", static_cast<MaterialRef T::*>(&Collider::material_));
    }

    bool isTrigger_ = false;
    Vec2 offset_;
    MaterialRef material_;

  private:
    friend class PhysicsWorld;
    friend class RigidBody;
    void build();
    void destroyShapes();
    static RigidBody* nearestBody(SceneObject& o);

    PhysicsWorld* world_ = nullptr;
    RigidBody* rigidBody_ = nullptr;
    b2Body* body_ = nullptr;       // the b2Body holding the fixtures
    b2Body* ownStatic_ = nullptr;  // a static body of its own (ground)
    std::vector<b2Fixture*> fixtures_;
    std::vector<uint32_t> ignored_;  // ids of colliders this one ignores
    uint32_t id_ = 0;
    uint32_t seenMoves_ = 0;  // for static ground moved in code
    int listenStamp_ = -1;    // component counts when `wants_` was worked out
    unsigned wants_ = 0;      // the events the components of its objects take (Component::Event)
    bool built_ = false;
};

}  // namespace wl
