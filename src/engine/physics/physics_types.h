#pragma once
namespace wl {
class TypeRegistry;
// Every physics component type, for the content loader.
void registerPhysicsTypes(TypeRegistry& r);
}  // namespace wl
