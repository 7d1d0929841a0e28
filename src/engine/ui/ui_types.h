#pragma once
namespace wl {
class TypeRegistry;
// Every component type of this folder, in one explicit list.
void registerUiTypes(TypeRegistry& r);
}  // namespace wl
