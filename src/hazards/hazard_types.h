#pragma once
namespace wl {
class TypeRegistry;
// Every component type of the level's hazards and props, for the content loader.
void registerHazardTypes(TypeRegistry& r);
}  // namespace wl
