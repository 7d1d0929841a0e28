#pragma once
// The main menu's second respawn zone: a vehicle entering it is removed and the next vehicle of the
// list drives in at `respawn_vehicle`, with an enemy figure for five seconds at `respawn_zombie`.
#include <cstdint>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class MMenuRespawn : public Component {
    WL_COMPONENT(MMenuRespawn)
  public:
    MMenuRespawn() {
        wantHooks(0);
        wantEvents(kTriggerBegin);
    }
    Ref<SceneObject> respawn_vehicle;
    Ref<SceneObject> respawn_zombie;
    std::vector<TemplateRef> vehicles;
    std::vector<TemplateRef> enemys;  // only the first is used
    int32_t _count = 0;

    static constexpr float kEnemySeconds = 5;

    void Respawn();

    void onTriggerBegin(Collider& other) override;

    static void describe(Describer<MMenuRespawn>& d);
};

}  // namespace wl
