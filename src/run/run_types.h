#pragma once
namespace wl {
class TypeRegistry;
// Every component type of the crash run core, in one explicit list.
void registerRunTypes(TypeRegistry& r);
}  // namespace wl
