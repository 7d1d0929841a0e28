#pragma once
namespace wl {
class TypeRegistry;
// Every component type of this folder, in one explicit list.
void registerRenderTypes(TypeRegistry& r);
}  // namespace wl
