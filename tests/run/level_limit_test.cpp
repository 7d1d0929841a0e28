// A level with more dynamic bodies than the physics can run in real time is refused when it is
// loaded, with its count; one at the limit loads.
#include <gtest/gtest.h>

#include "content/template_data.h"
#include "engine/physics/physics_world.h"
#include "run/level_manager.h"
#include "run/run_fixture.h"

namespace wl::test {
namespace {

TEST(LevelLimit, ALevelAboveTheLimitIsRefusedWithItsCountAndOneAtItLoads) {
    for (int bodies : {PhysicsWorld::kMaxLooseBodies, PhysicsWorld::kMaxLooseBodies + 1}) {
        SCOPED_TRACE(bodies);
        TestScene ts;
        CodeTemplates templates;
        ts.services.spawner = &templates;
        templates.add("levels/big", [](Scene&, SceneObject&) {});
        auto data = std::make_shared<TemplateData>();
        data->path = "levels/big";
        data->dynamicBodies = bodies;
        GameManagerRig rig(*ts.scene);
        SceneObject* o = ts.scene->createDetached("Managers");
        auto* lm = o->add<LevelManager>();
        lm->levels = {TemplateRef{"levels/big", data}};
        ts.scene->attach(o);
        const bool refused = bodies > PhysicsWorld::kMaxLooseBodies;
        EXPECT_EQ(templates.calls.size(), refused ? 0u : 1u);
        EXPECT_EQ(lm->_level.get() == nullptr, refused);
        EXPECT_EQ(ts.services.log.contains("levels/big) has " + std::to_string(bodies) + " loose bodies"), refused);
    }
}

}  // namespace
}  // namespace wl::test
