#pragma once
// Shared pieces of the run-core tests: a template spawner whose templates are built in code, and a
// game manager object with its labels and buttons.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/template_data.h"
#include "engine/core/scene.h"
#include "engine/ui/text_label.h"
#include "run/game_controller.h"
#include "run/i_game_manager.h"
#include "support/test_scene.h"

namespace wl::test {

// Templates as code: each builds a detached tree that the spawner brings to life whole, as the
// content loader does (every creation hook of the tree before any start hook).
class CodeTemplates : public TemplateSpawner {
  public:
    using Build = std::function<void(Scene&, SceneObject& root)>;
    struct Call {
        std::string path;
        std::optional<Vec3> position;
        std::optional<float> rotation;
        SceneObject* result = nullptr;
    };

    TemplateRef add(const std::string& path, Build build) {
        builds_[path] = std::move(build);
        auto data = std::make_shared<TemplateData>();
        data->path = path;
        return TemplateRef{path, data};
    }
    SceneObject* spawn(Scene& scene, const TemplateRef& t, std::optional<Vec3> position,
                       std::optional<float> rotation, SceneObject* parent) override {
        auto it = builds_.find(t.path);
        if (it == builds_.end()) return nullptr;
        SceneObject* root = scene.createDetached(t.path);
        it->second(scene, *root);
        if (position) root->setLocalPosition(*position);
        if (rotation) root->setLocalRotation(*rotation);
        scene.attach(root, parent);
        calls.push_back(Call{t.path, position, rotation, root});
        return root;
    }
    std::vector<Call> calls;

  private:
    std::map<std::string, Build> builds_;
};

// A child object of a tree that is still being built.
inline SceneObject* child(Scene& scene, SceneObject& parent, const char* name) {
    SceneObject* o = scene.createDetached(name);
    o->setParent(&parent, false);
    return o;
}

// The game manager's object with both components, six labels and the buttons and table it drives.
struct GameManagerRig {
    SceneObject* root = nullptr;
    IGameManager* gm = nullptr;
    GameController* gc = nullptr;
    TextLabel *total = nullptr, *current = nullptr, *udary = nullptr, *perelomy = nullptr, *parts = nullptr,
              *fly = nullptr;
    SceneObject *scoreTable = nullptr, *btnTurn = nullptr, *btnPanel = nullptr, *btnFire = nullptr;

    // `configure` runs on the components before they come to life (as a scene file's values would).
    explicit GameManagerRig(Scene& scene,
                            const std::function<void(IGameManager&, GameController&)>& configure = {}) {
        auto label = [&](const char* name) { return scene.createObject(name)->add<TextLabel>(); };
        total = label("TotalText");
        current = label("CurrentText");
        udary = label("UdaryText");
        perelomy = label("PerelomyText");
        parts = label("PartsText");
        fly = label("FlyText");
        scoreTable = scene.createObject("ScoreTable");
        btnTurn = scene.createObject("Turn");
        btnPanel = scene.createObject("Panel");
        btnPanel->setActive(false);
        btnFire = scene.createObject("Fire");

        root = scene.createDetached("GameManager");
        gc = root->add<GameController>();
        gm = root->add<IGameManager>();
        gm->_txttotalScore = total;
        gm->_txtcurentScore = current;
        gm->_txtscoreUdary = udary;
        gm->_txtscorePerelomy = perelomy;
        gm->_txtscoreBodyParts = parts;
        gm->_txtscoreInFly = fly;
        gm->_scoreTable = scoreTable;
        gm->_btnTurn = btnTurn;
        gm->_btnPanel = btnPanel;
        gm->_btnFire = btnFire;
        if (configure) configure(*gm, *gc);
        scene.attach(root);
    }
};

}  // namespace wl::test
