#pragma once
// The kinds of part a figure is built from, one for each body-part name the figure templates carry.
// A part's kind is worked out from its object's name once, when its figure is built; code that
// treats parts differently (draw order, oil, skins) asks for the kind, never for the name.
#include <array>
#include <cstdint>
#include <string_view>

#include "run/names.h"

namespace wl {

enum class PartKind : uint8_t {
    Head,
    Spine1,
    Spine2,
    Spine2a,
    HandR,
    HandL,
    HandR2,
    HandL2,
    FootR,
    FootL,
    FootLow,
    FootLow2,
    Nice,
    Other,  // a part whose name has no behaviour of its own
};

inline constexpr size_t kNamedPartKinds = size_t(PartKind::Other);

// The object name of each named kind, in the order of the enum.
inline constexpr std::array<std::string_view, kNamedPartKinds> kPartNames = {
    names::kPartHead,  names::kPartSpine1, names::kPartSpine2,  names::kPartSpine2a, names::kPartHandR,
    names::kPartHandL, names::kPartHandR2, names::kPartHandL2,  names::kPartFootR,   names::kPartFootL,
    names::kPartFootLow, names::kPartFootLow2, names::kPartNice,
};

// Exact and case-sensitive, as the templates are matched everywhere: "hand_r" is Other.
constexpr PartKind partKindOf(std::string_view objectName) {
    for (size_t i = 0; i < kNamedPartKinds; ++i)
        if (kPartNames[i] == objectName) return PartKind(i);
    return PartKind::Other;
}

// "" for Other.
constexpr std::string_view partName(PartKind k) {
    return k == PartKind::Other ? std::string_view{} : kPartNames[size_t(k)];
}

// The right hand's two parts are drawn in front of the rest of the figure.
constexpr bool drawnInFront(PartKind k) {
    return k == PartKind::HandR || k == PartKind::HandR2;
}

// Parts that oil never sets alight.
constexpr bool neverBurns(PartKind k) {
    return k == PartKind::Nice || k == PartKind::FootLow2 || k == PartKind::Spine2;
}

}  // namespace wl
