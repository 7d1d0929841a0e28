/*
 * Keeps the number of the skin in force and answers what it looks like. The number is read from
 * the preferences on creation; ChangeSkin and BuySkin replace it and both end in chosen, which
 * stores it before calling RestartLevel, so the next onCreate finds the new value. The colour
 * questions, look and inPans, take the skin as an argument and change no state. The head
 * accessories all go through attach, which hangs one template under the head it is given.
 */
#include "ragdoll/player_settings.h"

#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "menus/cam_effect.h"
#include "ragdoll/fatman.h"
#include "run/names.h"
#include "run/pref_keys.h"

namespace wl {

void PlayerSettings::describe(Describer<PlayerSettings>& d) {
    d.field("_skin", &PlayerSettings::_skin)
        .field("_maleColor", &PlayerSettings::_maleColor)
        .field("_hulkColor", &PlayerSettings::_hulkColor)
        .field("_hulkColor2", &PlayerSettings::_hulkColor2)
        .field("_hulkPans", &PlayerSettings::_hulkPans)
        .field("_spiderColor", &PlayerSettings::_spiderColor)
        .field("_spiderColor2", &PlayerSettings::_spiderColor2)
        .field("_spiderPans", &PlayerSettings::_spiderPans)
        .field("_ironColor", &PlayerSettings::_ironColor)
        .field("_ironColor2", &PlayerSettings::_ironColor2)
        .field("_ironPans", &PlayerSettings::_ironPans)
        .field("_capColor", &PlayerSettings::_capColor)
        .field("_capColor2", &PlayerSettings::_capColor2)
        .field("_capPans", &PlayerSettings::_capPans)
        .field("_deadColor", &PlayerSettings::_deadColor)
        .field("_deadColor2", &PlayerSettings::_deadColor2)
        .field("_deadPans", &PlayerSettings::_deadPans)
        .field("_hairHulk", &PlayerSettings::_hairHulk)
        .field("_spiderEye", &PlayerSettings::_spiderEye)
        .field("_ironHead", &PlayerSettings::_ironHead)
        .field("_capHead", &PlayerSettings::_capHead)
        .field("_deadEye", &PlayerSettings::_deadEye)
        .field("_deadHand", &PlayerSettings::_deadHand)
        .field("_deadFoot", &PlayerSettings::_deadFoot);
    d.method("ChangeSkin", &PlayerSettings::ChangeSkin).method("BuySkin", &PlayerSettings::BuySkin);
}

void PlayerSettings::onCreate() {
    _fatman = scene().find<Fatman>();
    // The choice stored by a purchase or a skin button is the one worn from the start of the scene.
    if (auto s = prefs().find(keys::skin)) _skin = *s;
}

// Fills `out` and returns true for 0 to 5. Any other number returns false and leaves `out` as the
// caller passed it, so the result must be checked before the colours are read. Skin 0 uses one
// colour for all three fields.
bool PlayerSettings::look(int32_t skin, Look& out) const {
    switch (skin) {
        case 0: out = {_maleColor, _maleColor, _maleColor, false}; return true;
        case 1: out = {_hulkColor, _hulkColor2, _hulkPans, true}; return true;
        case 2: out = {_spiderColor, _spiderColor2, _spiderPans, true}; return true;
        case 3: out = {_ironColor, _ironColor2, _ironPans, true}; return true;
        case 4: out = {_capColor, _capColor2, _capPans, true}; return true;
        case 5: out = {_deadColor, _deadColor2, _deadPans, true}; return true;
        default: return false;
    }
}

bool PlayerSettings::inPans(int32_t skin, PartKind k) {
    using K = PartKind;
    // Kept in step with look: skin 0 and unknown numbers pick out nothing here, as `hasPans` is
    // false there. The hand kinds differ by skin: HandR takes the third colour in skins 2 and 3,
    // HandR2 only in skin 4.
    switch (skin) {
        case 1: return k == K::FootR || k == K::FootL || k == K::Spine2;
        case 2:
        case 3: return k == K::FootR || k == K::FootL || k == K::HandR || k == K::HandL;
        case 4: return k == K::FootLow || k == K::FootLow2 || k == K::HandL2 || k == K::HandR2;
        case 5: return k == K::FootLow2 || k == K::FootLow;
        default: return false;
    }
}

void PlayerSettings::chosen() {
    prefs().set(keys::skin, _skin);
    SceneObject* cam = scene().findWithTag(names::kTagMainCamera);
    CamEffect* fx = cam ? cam->get<CamEffect>() : nullptr;
    // The effect on the tagged camera is preferred; one found elsewhere in the scene serves when
    // that camera is absent or carries none.
    if (!fx) fx = scene().find<CamEffect>();
    if (fx) fx->RestartLevel();
}

void PlayerSettings::ChangeSkin() {
    _skin = _skin + 1 <= 1 ? _skin + 1 : 0;
    chosen();
}

void PlayerSettings::BuySkin(int _count) {
    // `_count` is the skin number itself, not an amount.
    _skin = _count;
    chosen();
}

void PlayerSettings::attach(SceneObject& head, const TemplateRef& t, Vec3 localPosition, Vec3 localScale) {
    if (!t) return;
    SceneObject* copy = scene().spawn(t, std::nullopt, head.rotation(), &head);
    if (!copy) return;
    // Set after the spawn because the copy is then a child of the head: offset and scale are in
    // the head's space and follow its size and turn.
    copy->setLocalPosition(localPosition);
    copy->setLocalScale(localScale);
}

void PlayerSettings::HulkSkin(SceneObject& head) { attach(head, _hairHulk, {0, 0.4f, 0}, {1.4f, 2, 0}); }
void PlayerSettings::SpiderSkin(SceneObject& head) { attach(head, _spiderEye, {0.16f, 0.2f, 0}, {0.5f, 0.5f, 0}); }
void PlayerSettings::IronSkin(SceneObject& head) { attach(head, _ironHead, {0, 0, 0}, {0.9f, 0.9f, 1}); }
void PlayerSettings::CapSkin(SceneObject& head) { attach(head, _capHead, {0, 0, 0}, {1, 1, 0}); }
void PlayerSettings::DeadSkin(SceneObject& head) { attach(head, _deadEye, {-0.28f, 0.18f, 0}, {0.9f, 0.9f, 0}); }

}  // namespace wl
