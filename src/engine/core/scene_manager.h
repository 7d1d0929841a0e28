#pragma once
// Scenes by build index, loads that take effect between frames, objects kept across loads, messages
// to named objects between frames, and quitting.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/services.h"

namespace wl {

class SceneManager {
public:
    // Builds scene `index` (an empty scene is made and filled); returns an error text, empty on success.
    using Loader = std::function<std::string(Scene& scene, int index)>;

    explicit SceneManager(Services& services);
    ~SceneManager();

    void setLoader(Loader l) { loader_ = std::move(l); }
    // Called by every load once the old scene is gone and before the new one is built (the state a
    // recording of the new scene starts from).
    void setLoadHook(std::function<void(int index)> h) { loadHook_ = std::move(h); }
    // Loads at once (start-up). Returns an error text, empty on success; the old scene stays on error.
    std::string loadNow(int index);
    // Loads between this frame and the next.
    void load(int index) { pendingLoad_ = index; }
    void reload() { pendingLoad_ = activeIndex(); }
    bool loadPending() const { return pendingLoad_ >= 0; }
    // The build index that loads at the start of the next frame, -1 when none.
    int pendingIndex() const { return pendingLoad_; }
    Scene* active() const { return active_.get(); }
    int activeIndex() const { return active_ ? active_->buildIndex() : -1; }
    // The scene that holds objects kept across loads.
    Scene& persistent() { return *persistent_; }
    void keepAcrossLoads(SceneObject* o);

    // Delivered between frames to a component of the first active object with that name.
    void sendMessage(std::string objectName, std::string method, std::string arg);

    void quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    // The last load that failed between frames.
    const std::string& lastError() const { return lastError_; }

    // One whole frame of `realDt` seconds: pending load, messages, time, physics count, scene frames,
    // then one write of the saved preferences if the frame changed any.
    void tick(float realDt);

private:
    void deliverMessages();
    Services& services_;
    Loader loader_;
    std::function<void(int)> loadHook_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    int pendingLoad_ = -1;
    bool quit_ = false;
    std::string lastError_;
    struct Message {
        std::string object, method, arg;
    };
    std::deque<Message> messages_;
    double physicsAccumulator_ = 0;
};

}  // namespace wl
