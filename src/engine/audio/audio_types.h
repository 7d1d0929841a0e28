#pragma once
namespace wl {
class TypeRegistry;
// Every component type of this folder, in one explicit list.
void registerAudioTypes(TypeRegistry& r);
}  // namespace wl
