#pragma once
namespace wl {
class TypeRegistry;
// The advertising and services components: ad manager and its companions, ad network starter,
// analytics, consent, cross-promotion and the rewarded video button.
void registerServiceTypes(TypeRegistry& r);
}  // namespace wl
