#pragma once
// Every key of the saved preferences, declared once: name, type, default, allowed range. Read and
// write them only through these declarations:
//
//     prefs().get(keys::totalScore)             the value in range, or the default when missing
//     prefs().find(keys::curLevel)              std::optional: for readers with a default of their own
//     prefs().has(keys::consentValue)           presence only
//     prefs().set(keys::sliderCam, 20.0f)       written at the end of the frame
//     prefs().index(keys::curPose, curPose, _pose.size())   an index brought into its array
//     prefs().add(keys::totalScore, score)      a finish or a reward: applied to the stored total
//     prefs().spend(keys::totalScore, price)    a purchase: refused (nullopt) below the price
//     prefs().get(keys::bought(Name))           a purchase state by the buy button's name
//
// The names and the file format are the store's contract with every earlier save: never rename a
// key. A new key is one line here and one entry in `all`.
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/core/prefs.h"

namespace wl::keys {

// The currency. Writers change it with add/spend, so two games sharing a store both count.
inline constexpr IntKey totalScore{.name = "totalScore"};
// The level to build in the level scene (0-based). Its readers fall back to their scene value;
// get() gives 0 (what the analytics reports for a missing key).
inline constexpr IntKey curLevel{.name = "curLevel", .range = PrefRange::index};
// The chosen vehicle; 0 when missing, except for the transport manager's own scene value.
inline constexpr IntKey curPlayer{.name = "curPlayer", .range = PrefRange::index};
// The figure's starting pose; the pose component falls back to its scene value.
inline constexpr IntKey curPose{.name = "curPose", .range = PrefRange::index};
// The highest usable figure button of the stickman builder (set, not raised, by purchases).
inline constexpr IntKey openIcon{.name = "open_icon", .range = PrefRange::between, .min = 0, .max = 4};
// The camera zoom slider: the level camera's size is 34 minus it, so the range keeps it 9..25.
inline constexpr FloatKey sliderCam{.name = "sliderCam", .def = 17, .min = 9, .max = 25};
// The slow-motion strength: a burst runs at time scale 2 minus it. 1 is no slow motion; the top
// keeps the world moving.
inline constexpr FloatKey sliderSlowMo{.name = "sliderSlowMo", .def = 1.7f, .min = 1, .max = 1.95f};
// 1 muted (master volume 0), 0 sound on.
inline constexpr IntKey sound{.name = "sound", .range = PrefRange::toggle};
// 1 blood effects on, 0 off; readers keep their scene value when it is missing.
inline constexpr IntKey blood{.name = "Blood", .range = PrefRange::toggle};
// Earlier starts of the launch counter; missing means the first launch.
inline constexpr IntKey zapusk{.name = "zapusk", .range = PrefRange::between, .min = 0};
// The chosen menu style; stored only.
inline constexpr IntKey style{.name = "style"};
// The chosen skin; stored only (its presence is tested).
inline constexpr IntKey skin{.name = "Skin"};
// 1 once the tutorial hand has been dismissed.
inline constexpr IntKey helper{.name = "helper", .range = PrefRange::toggle};
// The player's consent answer; missing means not asked yet.
inline constexpr IntKey consentValue{.name = "consentValue"};
// The interface language tag, "RU" or "EN".
inline constexpr StringKey language{.name = "SLanguageL"};
// Softer hit flashes (the red flash and the bone showing through): 1 on.
inline constexpr IntKey reducedFlashing{.name = "reducedFlashing", .range = PrefRange::toggle};
// The interface text size: 0 normal, 1 large, 2 larger.
inline constexpr IntKey textSize{.name = "textSize", .range = PrefRange::between, .min = 0, .max = 2};

// The desktop's settings for the outside world (the phone's host app, ad network, location and
// analytics services stand in for by these; none is written by the game).
// Which stand-in host answers for the phone's: "on", "off", "desktop" or "record".
inline constexpr StringKey ads{.name = "ads", .def = "on"};
// The distribution platform the host names: "MI", "VIVO" or "OPPO".
inline constexpr StringKey platformName{.name = "platformName", .def = "VIVO"};
// The ad network's application key, 48 hex characters.
inline constexpr StringKey adNetworkKey{.name = "adNetworkKey", .def = "3f9c2a71d04e85b6c7a9e1f20d3b4c5a6e7f8091a2b3c4d5"};
// The location service's address; empty: no lookup.
inline constexpr StringKey locationAddress{.name = "locationAddress"};
// The folder holding the cross-promotion's "ico.png" and "url.txt".
inline constexpr StringKey crossPromoAddress{.name = "crossPromoAddress"};
// Where analytics events are sent; empty: nowhere.
inline constexpr StringKey analyticsAddress{.name = "analyticsAddress"};
// Seconds one web request may take.
inline constexpr FloatKey webTimeout{.name = "webTimeout", .def = 5, .min = 0.05f, .max = 60};

// Purchase states: 1 once bought. A buy button's key is its own name; the level and vehicle badges
// look for "level" N and "vehicle" N (N from 1), so buy buttons for them are named that way.
inline constexpr IntKey kBoughtDecl{};
inline constexpr IntKeyFamily levelBought{.prefix = "level", .decl = kBoughtDecl};
inline constexpr IntKeyFamily vehicleBought{.prefix = "vehicle", .decl = kBoughtDecl};
// The key of one purchase. It views `name`: build it where it is used, do not keep it.
inline IntKey bought(std::string_view name) {
    IntKey k = kBoughtDecl;
    k.name = name;
    return k;
}

// clang-format off
inline constexpr PrefDecl all[] = {
    &totalScore, &curLevel, &curPlayer, &curPose, &openIcon, &sliderCam, &sliderSlowMo, &sound, &blood,
    &zapusk, &style, &skin, &helper, &consentValue, &language, &reducedFlashing, &textSize,
    &ads, &platformName, &adNetworkKey, &locationAddress, &crossPromoAddress, &analyticsAddress, &webTimeout,
};
// clang-format on
inline constexpr IntKeyFamily families[] = {levelBought, vehicleBought};
// What the store is opened with, so it knows the type of every key it loads.
inline constexpr PrefTable table{all, families};

}  // namespace wl::keys
