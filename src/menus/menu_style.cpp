/*
 * Colours the menu from a style number. onStart records each layer's own colour before the first
 * Apply, and Apply always multiplies from that record, so switching styles repeatedly does not
 * compound the tints.
 */
#include "menus/menu_style.h"

#include "engine/core/prefs.h"
#include "run/pref_keys.h"

namespace wl {

void MenuStyle::describe(Describer<MenuStyle>& d) {
    d.field("_camera", &MenuStyle::_camera)
        .field("skies", &MenuStyle::skies)
        .field("tints", &MenuStyle::tints)
        .field("layers", &MenuStyle::layers);
    d.method("Apply", &MenuStyle::Apply);
}

void MenuStyle::onStart() {
    for (auto& l : layers)
        if (l) base_.emplace_back(l, l->color);
    Apply(prefs().get(keys::style));
}

void MenuStyle::Apply(int _num) {
    // A style the scene does not know looks like the first.
    style = (_num >= 0 && size_t(_num) < skies.size()) ? _num : 0;
    if (_camera && size_t(style) < skies.size()) _camera->background = skies[size_t(style)];
    // A style without a tint gets white, which leaves the recorded colours unchanged.
    const Color t = size_t(style) < tints.size() ? tints[size_t(style)] : Color{1, 1, 1, 1};
    // A recorded red of 0.8 under a tint red of 0.5 gives 0.4, whichever style was shown before.
    for (auto& [l, c] : base_)
        if (l) l->color = Color{c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
}

}  // namespace wl
