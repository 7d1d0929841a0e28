#pragma once
namespace wl {
class TypeRegistry;
// Every presentation component type, for the content loader.
void registerPresentationTypes(TypeRegistry& r);
}  // namespace wl
