#pragma once
// World settings read from data/physics.json: gravity, solver iterations, which layers collide, and
// the named surface materials that colliders share.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace wl {

struct PhysicsMaterial {
    std::string name;
    float friction = 0.4f;
    float bounciness = 0;
};

struct PhysicsSettings {
    Vec2 gravity{0, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    // Bit j of row i: layer i collides with layer j. Kept symmetric.
    uint32_t collisionMatrix[32];
    std::vector<PhysicsMaterial> materials;
    std::string defaultMaterial = "Default";  // used by colliders that name none

    PhysicsSettings();
    bool layersCollide(int a, int b) const;
    void setLayersCollide(int a, int b, bool collide);
    const PhysicsMaterial* material(std::string_view name) const;
};

struct PhysicsSettingsResult {
    std::optional<PhysicsSettings> settings;
    std::string error;  // "file:line:column: what", empty on success
    explicit operator bool() const { return settings.has_value(); }
};

// Reads the settings file; on any fault returns the error naming file, line and column.
PhysicsSettingsResult loadPhysicsSettings(const std::string& path);
PhysicsSettingsResult parsePhysicsSettings(std::string_view text, const std::string& fileName);

}  // namespace wl
