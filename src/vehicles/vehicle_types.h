#pragma once
namespace wl {
class TypeRegistry;
// Every vehicle component type, for the content loader.
void registerVehicleTypes(TypeRegistry& r);
}  // namespace wl
