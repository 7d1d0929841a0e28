#include "run/transport_manager.h"

#include "engine/core/scene.h"
#include "run/pref_keys.h"
#include "run/spawn_helpers.h"

namespace wl {

void TransportManager::describe(Describer<TransportManager>& d) {
    d.field("transport", &TransportManager::transport).field("curPlayer", &TransportManager::curPlayer);
    d.method("AddCar", &TransportManager::AddCar).method("AddCarPose", &TransportManager::AddCarPose);
}

void TransportManager::onCreate() {
    // Into the list before anything uses it: the game manager copies it and scores by it.
    curPlayer = prefs().index(keys::curPlayer, curPlayer, transport.size());
    if (!curCar) AddCar(curPlayer);
}

int TransportManager::respawn(int count) {
    if (curCar) scene().remove(curCar.get());
    curCar.reset();
    const int index = clampIndex(count, transport.size(), log(), "TransportManager", "vehicle");
    if (index < 0) return -1;
    curCar = scene().spawn(transport[size_t(index)], Vec3{0, 0, 0});
    return index;
}

void TransportManager::AddCar(int count) {
    // Before the spawn: the new vehicle's pose component reads it as it comes to life.
    prefs().set(keys::curPose, 0);
    const int index = respawn(count);
    if (index < 0) return;
    prefs().set(keys::curPlayer, index);
    curPlayer = index;
}

void TransportManager::AddCarPose(int count) {
    const int index = respawn(count);
    if (index < 0) return;
    prefs().set(keys::curPlayer, index);
}

}  // namespace wl
