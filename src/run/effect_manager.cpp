#include "run/effect_manager.h"

namespace wl {

void EffectManager::describe(Describer<EffectManager>& d) {
    d.field("_blood", &EffectManager::_blood)
        .field("_dust", &EffectManager::_dust)
        .field("_smoke", &EffectManager::_smoke)
        .field("_stickFire", &EffectManager::_stickFire)
        .field("_vechicleFair", &EffectManager::_vechicleFair)
        .field("_hitFire", &EffectManager::_hitFire)
        .field("_explosion", &EffectManager::_explosion)
        .field("_bullet", &EffectManager::_bullet);
}

}  // namespace wl
