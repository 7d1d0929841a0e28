#pragma once
namespace wl {
class TypeRegistry;
// Every component type of the stick figures, for the content loader.
void registerRagdollTypes(TypeRegistry& r);
}  // namespace wl
