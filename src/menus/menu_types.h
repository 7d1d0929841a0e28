#pragma once
namespace wl {
class TypeRegistry;
// Every component type of the menus, in one explicit list.
void registerMenuTypes(TypeRegistry& r);
}  // namespace wl
