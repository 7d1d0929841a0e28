/*
 * Switches the rider between the objects in _pose. Stepping forward or back wraps round the list,
 * and each path ends in ShowPose, which saves the index it shows so that the next onEnable can
 * restore it.
 */
#include "run/player_pose.h"

#include "engine/core/services.h"
#include "run/pref_keys.h"
#include "run/spawn_helpers.h"

namespace wl {

void PlayerPose::describe(Describer<PlayerPose>& d) {
    d.field("_pose", &PlayerPose::_pose).field("curPose", &PlayerPose::curPose);
    d.method("NextPose", &PlayerPose::NextPose)
        .method("BackPose", &PlayerPose::BackPose)
        .method("ShowPose", &PlayerPose::ShowPose);
}

void PlayerPose::onEnable() {
    curPose = prefs().index(keys::curPose, curPose, _pose.size());
    ShowPose(curPose);
}

void PlayerPose::ShowPose(int count) {
    const int index = clampIndex(count, _pose.size(), log(), "PlayerPose on " + object().path(), "pose");
    if (index < 0) return;
    // Everything goes off before one goes on, so an object listed twice still ends up shown.
    for (auto& p : _pose)
        if (p) p->setActive(false);
    if (auto& shown = _pose[size_t(index)]) shown->setActive(true);
    curPose = index;
    prefs().set(keys::curPose, curPose);
}

void PlayerPose::NextPose() {
    curPose = curPose + 1;
    if (curPose >= int32_t(_pose.size())) curPose = 0;
    ShowPose(curPose);
}

void PlayerPose::BackPose() {
    curPose = curPose - 1;
    if (curPose < 0) curPose = int32_t(_pose.size()) - 1;
    ShowPose(curPose);
}

}  // namespace wl
