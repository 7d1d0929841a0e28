#pragma once
// The skin in force, with every skin's colours and head accessories. Parts of a figure that wears the
// skin take it when they start; choosing or buying a skin stores it and closes the screen, and the
// stored choice is put on again when a scene starts, so a chosen skin survives a restart.
#include <cstdint>
#include <string_view>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "ragdoll/part_kind.h"

namespace wl {

class Fatman;
class SceneObject;

class PlayerSettings : public Component {
    WL_COMPONENT(PlayerSettings)
  public:
    PlayerSettings() {
        wantHooks(0);
        wantEvents(0);
    }
    int32_t _skin = 0;
    Color _maleColor{0.16f, 0.15f, 0.17f, 1};
    Color _hulkColor, _hulkColor2, _hulkPans;
    Color _spiderColor, _spiderColor2, _spiderPans;
    Color _ironColor, _ironColor2, _ironPans;
    Color _capColor, _capColor2, _capPans;
    Color _deadColor, _deadColor2, _deadPans;
    TemplateRef _hairHulk, _spiderEye, _ironHead, _capHead, _deadEye;
    TemplateRef _deadHand, _deadFoot;
    Ref<Fatman> _fatman;

    static constexpr int32_t kSkins = 6;

    // One skin's colours: every part, parts on the far side, and the parts it picks out (none for
    // skin 0). Null for a number that has no skin.
    struct Look {
        Color base, farSide, pans;
        bool hasPans = false;
    };
    bool look(int32_t skin, Look& out) const;
    // Whether a part of this kind takes the skin's third colour.
    static bool inPans(int32_t skin, PartKind part);

    // 0 and 1 alternate; any higher skin falls back to 0.
    void ChangeSkin();
    void BuySkin(int _count);

    void HulkSkin(SceneObject& head);
    void SpiderSkin(SceneObject& head);
    void IronSkin(SceneObject& head);
    void CapSkin(SceneObject& head);
    void DeadSkin(SceneObject& head);

    void onCreate() override;

    static void describe(Describer<PlayerSettings>& d);

  private:
    void chosen();
    void attach(SceneObject& head, const TemplateRef& t, Vec3 localPosition, Vec3 localScale);
};

}  // namespace wl
