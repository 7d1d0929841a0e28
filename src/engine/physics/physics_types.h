#pragma once
#include <string>

namespace wl {
class TypeRegistry;
struct Services;
// Every physics component type, for the content loader.
void registerPhysicsTypes(TypeRegistry& r);
// Reads <dataDir>/physics.json so the content loader can check material names in data files.
// Returns an error (file:line:column) or an empty string; a missing file leaves names unchecked.
std::string loadPhysicsMaterialNames(Services& services);
}  // namespace wl
