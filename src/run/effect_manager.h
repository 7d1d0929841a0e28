#pragma once
// The level scene's shared effect templates. Users find the single instance, spawn a copy of a
// template where they need it and remove the copy a few seconds later. An empty field is allowed.
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class EffectManager : public Component {
    WL_COMPONENT(EffectManager)
  public:
    TemplateRef _blood;         // blood splash
    TemplateRef _dust;          // dust puff of a body-part hit
    TemplateRef _smoke;         // smoke puff
    TemplateRef _stickFire;     // flames on a burning body part
    TemplateRef _vechicleFair;  // flames on a burning object
    TemplateRef _hitFire;       // muzzle flash
    TemplateRef _explosion;     // burst of a bullet
    TemplateRef _bullet;        // the tank's bullet

    static void describe(Describer<EffectManager>& d);
};

}  // namespace wl
