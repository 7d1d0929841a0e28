#pragma once
namespace wl {
class TypeRegistry;
// Every component type of the engine and the game, folder by folder.
void registerGameTypes(TypeRegistry& r);
}  // namespace wl
