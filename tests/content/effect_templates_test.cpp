// The shipped particle effects are templates: each loads, and an instance gets exactly what it
// writes over them, even a value that happens to equal the class's own default.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/content_loader.h"
#include "engine/audio/audio_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/particle_effect.h"
#include "engine/render/render_types.h"
#include "support/test_scene.h"

namespace wl {
namespace {

struct EffectTemplates : ::testing::Test {
    test::TestScene ts;
    std::unique_ptr<ContentLoader> loader;
    EffectTemplates() {
        registerRenderTypes(ts.services.types);
        // Flames crackle and carry a small trigger of their own.
        registerAudioTypes(ts.services.types);
        registerPhysicsTypes(ts.services.types);
        loader = std::make_unique<ContentLoader>(ts.services, WRECKLINE_SOURCE_DATA);
    }
    // A live copy of a template written as text (an instance of a shipped effect).
    ParticleEffect* spawn(const std::string& text) {
        std::string err;
        auto t = loader->parseTemplate(text, "instance.json", err);
        EXPECT_TRUE(t) << err;
        if (!t) return nullptr;
        SceneObject* o = ts.scene->spawn(TemplateRef{"instance", t}, Vec3{0, 0, 0});
        return o ? o->getInChildren<ParticleEffect>() : nullptr;
    }
    ParticleEffect* instance(const std::string& effect, const std::string& fields = "{}") {
        return spawn(R"({"template": "@templates/effects/)" + effect +
                     R"(", "fields": {":ParticleEffect": )" + fields + "}}");
    }
};

TEST_F(EffectTemplates, EveryShippedEffectLoadsAndHasAParticleEffect) {
    int n = 0;
    for (auto& f :
         std::filesystem::directory_iterator(std::string(WRECKLINE_SOURCE_DATA) + "/templates/effects")) {
        if (f.path().extension() != ".json") continue;
        const std::string name = f.path().stem().string();
        SCOPED_TRACE(name);
        std::string err;
        auto t = loader->loadTemplate("templates/effects/" + name, err);
        ASSERT_TRUE(t) << err;
        SceneObject* o = ts.scene->spawn(TemplateRef{name, t}, Vec3{0, 0, 0});
        ASSERT_TRUE(o);
        EXPECT_TRUE(o->getInChildren<ParticleEffect>());
        ++n;
    }
    EXPECT_GE(n, 7);  // blood, dust, smoke, fire on a figure and on an object, muzzle flash, explosion
}

TEST_F(EffectTemplates, WhatAnInstanceWritesWinsEvenAClassDefault) {
    const ParticleEffect bare;  // the class's own defaults
    ParticleEffect* plain = instance("explosion");
    ASSERT_TRUE(plain);
    // The template differs from the class where it matters here, or the next checks prove nothing.
    ASSERT_NE(plain->burst, bare.burst);
    ASSERT_NE(plain->radius, bare.radius);
    ParticleEffect* custom =
        instance("explosion", R"({"burst": 20, "radius": 0, "colorStart": [1, 1, 1, 1]})");
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->burst, 20);
    EXPECT_EQ(custom->particles().size(), 20u);  // the burst at creation
    EXPECT_EQ(custom->radius, 0.0f);
    EXPECT_EQ(custom->colorStart, (Color{1, 1, 1, 1}));
    // Fields it does not write are the template's.
    EXPECT_EQ(custom->speed, plain->speed);
    EXPECT_EQ(custom->colorEnd, plain->colorEnd);
    EXPECT_EQ(custom->sortingOrder, plain->sortingOrder);
}

TEST_F(EffectTemplates, AnEffectMadeFromAnotherKeepsWhatItDoesNotChange) {
    // Fire on an object is the fire template spread over a circle.
    ParticleEffect* fire = instance("fire");
    ParticleEffect* onObject = instance("vehicle_fire");
    ASSERT_TRUE(fire && onObject);
    EXPECT_GT(onObject->radius, fire->radius);
    EXPECT_EQ(onObject->rate, fire->rate);
    EXPECT_EQ(onObject->colorStart, fire->colorStart);
    EXPECT_TRUE(onObject->looping);
    // And an instance of that one overrides again, down to the class defaults.
    ParticleEffect* put = instance("vehicle_fire", R"({"radius": 0, "looping": false, "rate": 5})");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->radius, 0.0f);
    EXPECT_FALSE(put->looping);
    EXPECT_EQ(put->rate, 5.0f);
    EXPECT_EQ(put->lifetime, fire->lifetime);
}

}  // namespace
}  // namespace wl
