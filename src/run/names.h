#pragma once
// The names templates and code agree on: object tags, physics layers, on-screen button and axis
// names, and the names of a figure's part objects. Compare against these, never against literals.
// All comparisons are exact and case-sensitive.
#include <string_view>

namespace wl::names {

// Object tags.
inline constexpr std::string_view kTagConcrete = "Concrete";      // harmless ground and scenery
inline constexpr std::string_view kTagSaw = "Saw";                // saw blades: blood on contact
inline constexpr std::string_view kTagOil = "Oil";                // oil puddles: set things alight
inline constexpr std::string_view kTagFire = "Fire";              // fire triggers: crates explode
inline constexpr std::string_view kTagCharacter = "Character";    // figures that bullets hit
inline constexpr std::string_view kTagEnemy = "Enemy";            // body parts of figures
inline constexpr std::string_view kTagFurniture = "Furniture";    // furniture pieces
inline constexpr std::string_view kTagVechicle = "Vechicle";      // the player's vehicle (spelt so)
inline constexpr std::string_view kTagNitro = "Nitro";            // nitro pads
inline constexpr std::string_view kTagFinish = "Finish";          // the finish line
inline constexpr std::string_view kTagMainCamera = "MainCamera";  // the scene's main camera

// Physics layers.
inline constexpr int kLayerVehicle = 9;      // the player's vehicle
inline constexpr int kLayerGround = 11;      // ground
inline constexpr int kLayerOwnPhysics = 12;  // figure parts that keep their own body settings
inline constexpr int kLayerNoHit = 14;       // does not count as hitting a figure

// On-screen virtual buttons.
inline constexpr std::string_view kButtonJump = "Jump";      // held: drive forward
inline constexpr std::string_view kButtonBrake = "Brake";    // held: brake
inline constexpr std::string_view kButtonBoom = "Boom";      // held: nitro; pressed: push, fire, blow up
inline constexpr std::string_view kButtonTurn = "Turn";      // pressed: fresh upright vehicle
inline constexpr std::string_view kButtonCreate = "Create";  // held: drop a new figure

// Engine input axis (the Escape key is read through Input::escapePressed()).
inline constexpr std::string_view kAxisHorizontal = "Horizontal";

// Body-part object names of the figure template.
inline constexpr std::string_view kPartHead = "Head";
inline constexpr std::string_view kPartSpine1 = "spine1";
inline constexpr std::string_view kPartSpine2 = "spine2";
inline constexpr std::string_view kPartSpine2a = "spine2a";
inline constexpr std::string_view kPartHandR = "Hand_r";
inline constexpr std::string_view kPartHandL = "Hand_l";
inline constexpr std::string_view kPartHandR2 = "Hand_r2";
inline constexpr std::string_view kPartHandL2 = "Hand_l2";
inline constexpr std::string_view kPartFootR = "foot_r";
inline constexpr std::string_view kPartFootL = "foot_l";
inline constexpr std::string_view kPartFootLow = "foot_low";
inline constexpr std::string_view kPartFootLow2 = "foot_low2";
inline constexpr std::string_view kPartNice = "nice";

}  // namespace wl::names
