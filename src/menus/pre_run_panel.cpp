/*
 * Polls the transport manager every frame and copies its state to the panel. Button colours are
 * rewritten each time, while the pose label is looked up and set only when the pose object's name
 * differs from the last one shown.
 */
#include "menus/pre_run_panel.h"

#include "engine/core/scene.h"
#include "presentation/localization_manager.h"
#include "run/player_pose.h"
#include "run/transport_manager.h"

namespace wl {

void PreRunPanel::describe(Describer<PreRunPanel>& d) {
    d.field("vehicleButtons", &PreRunPanel::vehicleButtons)
        .field("chosenColor", &PreRunPanel::chosenColor)
        .field("otherColor", &PreRunPanel::otherColor)
        .field("_poseName", &PreRunPanel::_poseName)
        .field("poseKeyPrefix", &PreRunPanel::poseKeyPrefix);
}

void PreRunPanel::onStart() { transport_ = scene().find<TransportManager>(); }

void PreRunPanel::onFrame() {
    if (!transport_) return;
    // With curPlayer 1 and three buttons, button 1 gets chosenColor and buttons 0 and 2 get
    // otherColor. An index outside the list marks none.
    for (size_t i = 0; i < vehicleButtons.size(); ++i)
        if (vehicleButtons[i])
            vehicleButtons[i]->color = int64_t(i) == transport_->curPlayer ? chosenColor : otherColor;
    if (!_poseName || !transport_->curCar) return;
    // The vehicle spawned last: one being replaced is still there until the end of the frame.
    PlayerPose* pose = transport_->curCar->getInChildren<PlayerPose>();
    // With no pose, an index out of range or an empty slot, the label keeps its last text.
    if (!pose || pose->curPose < 0 || size_t(pose->curPose) >= pose->_pose.size() || !pose->_pose[size_t(pose->curPose)])
        return;
    const std::string& name = pose->_pose[size_t(pose->curPose)]->name();
    if (name == shownPose_) return;
    // Stored before the lookup, so a name without a translation is not searched for again every
    // frame.
    shownPose_ = name;
    LocalizationManager* m = LocalizationManager::of(scene());
    const std::string* w = m ? m->findWord(poseKeyPrefix + name) : nullptr;
    _poseName->setText(w ? *w : name);
}

}  // namespace wl
