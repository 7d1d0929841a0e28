#pragma once
// A box that the player's vehicle smashes: on its first contact with an object on layer 9 it loses
// its body and collider, hides its picture and shows its debris (the first particle effect on it or
// below it). Nothing else breaks it.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class RigidBody;
class BoxCollider;

class BoxDamage : public Component {
    WL_COMPONENT(BoxDamage)
  public:
    BoxDamage() {
        wantHooks(0);
        wantEvents(kContactBegin);
    }
    Ref<SceneObject> _go;  // the debris effect's object, inactive until the box breaks
    Ref<RigidBody> _body;
    Ref<BoxCollider> _box;

    void DestroyBox();
    bool broken() const { return broken_; }

    void onStart() override;
    void onContactBegin(const Contact& c) override;

    static void describe(Describer<BoxDamage>& d);

  private:
    bool broken_ = false;
};

}  // namespace wl
