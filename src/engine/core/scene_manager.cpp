/*
 * Runs the frame loop over two scenes, the active one that each load replaces and a persistent one
 * that outlives them. Loads asked for through load() and messages from sendMessage() are only
 * stored; tick() acts on them at the start of the next frame, the load first, so the messages
 * reach the new scene's objects. It then advances the shared clock and gives both scenes the same
 * number of physics steps.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

namespace wl {

SceneManager::SceneManager(Services& services)
    : services_(services), persistent_(std::make_unique<Scene>(services, -1, "KeptAcrossLoads")) {
    services_.scenes = this;
}

SceneManager::~SceneManager() {
    // Both scenes are torn down while services_.scenes still points here; the pointer is cleared
    // last, and only if no other manager has taken it over.
    active_.reset();
    persistent_.reset();
    if (services_.scenes == this) services_.scenes = nullptr;
}

std::string SceneManager::loadNow(int index) {
    if (!loader_) return "no scene loader";
    // The old scene goes first, so nothing of it can reach the new one.
    active_.reset();
    auto scene = std::make_unique<Scene>(services_, index);
    services_.time.time = 0;
    physicsAccumulator_ = 0;
    if (loadHook_) loadHook_(index);
    std::string err = loader_(*scene, index);
    if (!err.empty()) return err;
    active_ = std::move(scene);
    return {};
}

void SceneManager::keepAcrossLoads(SceneObject* o) {
    if (!o) return;
    SceneObject* root = o->root();
    if (&root->scene() == persistent_.get()) return;
    root->scene().transferRoot(root, *persistent_);
}

void SceneManager::sendMessage(std::string objectName, std::string method, std::string arg) {
    messages_.push_back({std::move(objectName), std::move(method), std::move(arg)});
}

void SceneManager::deliverMessages() {
    while (!messages_.empty()) {
        Message m = std::move(messages_.front());
        messages_.pop_front();
        // Kept objects win over same-named ones in the active scene.
        SceneObject* target = persistent_->findByName(m.object);
        if (!target && active_) target = active_->findByName(m.object);
        if (!target) {
            services_.log.write("message " + m.method + " dropped: no object named \"" + m.object + "\"");
            continue;
        }
        bool delivered = false;
        JsonValue arg = JsonValue::makeString(m.arg);
        for (auto& c : target->components()) {
            const TypeInfo* ti = services_.types.find(c->typeName());
            if (!ti || !ti->method(m.method)) continue;
            std::string err = services_.types.call(*c, m.method, arg);
            if (!err.empty()) services_.log.write(err);
            delivered = true;
        }
        if (!delivered)
            services_.log.write("message " + m.method + " dropped: \"" + m.object + "\" has no such operation");
    }
}

void SceneManager::tick(float realDt) {
    if (pendingLoad_ >= 0) {
        int index = pendingLoad_;
        // Cleared before loading, so a load() called while the scene is being built stays pending
        // for the next tick.
        pendingLoad_ = -1;
        std::string err = loadNow(index);
        if (!err.empty()) {
            lastError_ = err;
            services_.log.error("scene " + std::to_string(index) + " cannot load: " + err);
        }
    }
    deliverMessages();

    Time& t = services_.time;
    float dt = std::min(realDt, t.maximumDeltaTime);
    t.unscaledDeltaTime = realDt;
    t.unscaledTime += realDt;
    t.deltaTime = dt * t.timeScale;
    t.time += t.deltaTime;
    ++t.frameCount;

    // Fixed physics steps: as many as the scaled time needs. The clamp above bounds the count.
    int steps = 0;
    if (t.fixedDeltaTime > 0) {
        physicsAccumulator_ += t.deltaTime;
        // The small tolerance stops rounding from delaying a step that is due. A 1 s stall at
        // scale 1 is cut to 0.333 s, which gives 16 steps of 0.02 and carries about 0.013 over.
        while (physicsAccumulator_ + 1e-7 >= t.fixedDeltaTime && steps < 256) {
            physicsAccumulator_ -= t.fixedDeltaTime;
            ++steps;
        }
        // At the cap the remaining backlog is dropped instead of being carried into later frames.
        if (steps == 256) physicsAccumulator_ = 0;
    }
    persistent_->frame(steps);
    if (active_) active_->frame(steps);
    // Whatever the frame changed in the saved preferences goes out once, however many keys it was.
    if (services_.prefs) services_.prefs->flush();
}

}  // namespace wl
