#pragma once
// Every fixed key of the saved preferences, with its type. Purchase keys ("level2", "vehicle3", a buy
// button's own name) are built from data and are not listed here.
#include <string_view>

namespace wl::keys {

inline constexpr std::string_view kTotalScore = "totalScore";      // int: the currency
inline constexpr std::string_view kCurLevel = "curLevel";          // int: level to build
inline constexpr std::string_view kCurPlayer = "curPlayer";        // int: chosen vehicle
inline constexpr std::string_view kCurPose = "curPose";            // int: figure's starting pose
inline constexpr std::string_view kOpenIcon = "open_icon";         // int: highest builder button
inline constexpr std::string_view kSliderCam = "sliderCam";        // float: camera zoom slider
inline constexpr std::string_view kSliderSlowMo = "sliderSlowMo";  // float: slow-motion strength
inline constexpr std::string_view kSound = "sound";                // int: 1 muted, 0 sound on
inline constexpr std::string_view kBlood = "Blood";                // int: 1 blood on, 0 off
inline constexpr std::string_view kZapusk = "zapusk";              // int: earlier launches
inline constexpr std::string_view kStyle = "style";                // int: menu style, stored only
inline constexpr std::string_view kSkin = "Skin";                  // int: chosen skin, stored only
inline constexpr std::string_view kHelper = "helper";              // int: 1 tutorial hand dismissed
inline constexpr std::string_view kConsentValue = "consentValue";  // int: consent answer
inline constexpr std::string_view kSLanguageL = "SLanguageL";      // string: "RU" or "EN"
inline constexpr std::string_view kReducedFlashing = "reducedFlashing";  // int: 1 softer hit flashes
inline constexpr std::string_view kTextSize = "textSize";                // int: 0 normal, 1, 2 larger

}  // namespace wl::keys
