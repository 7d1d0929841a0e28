/*
 * Loads the saved choices at creation, records each label's own font size at start, then scales
 * and captions the labels from those. Both buttons follow one path: change the value, save it,
 * refresh the captions, and for the text size rescale the labels too.
 */
#include "menus/accessibility_options.h"

#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "presentation/localization_manager.h"
#include "run/pref_keys.h"

namespace wl {

void AccessibilityOptions::describe(Describer<AccessibilityOptions>& d) {
    d.field("_flashLabel", &AccessibilityOptions::_flashLabel).field("_sizeLabel", &AccessibilityOptions::_sizeLabel);
    d.method("ToggleReducedFlashing", &AccessibilityOptions::ToggleReducedFlashing)
        .method("NextTextSize", &AccessibilityOptions::NextTextSize);
}

// Read at creation: figures look at it when they start.
void AccessibilityOptions::onCreate() {
    reducedFlashing = prefs().get(keys::reducedFlashing) == 1;
    textSize = prefs().get(keys::textSize);
}

void AccessibilityOptions::onStart() {
    // Must run before applyTextSize, which touches only the labels recorded here; one spawned
    // later keeps its own size.
    for (SceneObject* r : scene().roots())
        for (TextLabel* t : r->getAllInChildren<TextLabel>(true)) base_.emplace_back(t, t->fontSize);
    applyTextSize();
    showChoices();
}

void AccessibilityOptions::applyTextSize() {
    const float k = textScale();
    // Scales the recorded size, not the current one, so steps don't compound: 20 becomes 23, then
    // 26, then 20 again.
    for (auto& [label, size] : base_)
        if (label) label->fontSize = size * k;
}

void AccessibilityOptions::showChoices() {
    LocalizationManager* m = LocalizationManager::of(scene());
    auto word = [&](const char* key, const char* fallback) {
        // Without a manager or a translation the English fallback is shown.
        const std::string* w = m ? m->findWord(key) : nullptr;
        return w ? *w : std::string(fallback);
    };
    if (_flashLabel) _flashLabel->setText(reducedFlashing ? word("settings.on", "on") : word("settings.off", "off"));
    static const char* const sizeKeys[] = {"settings.textNormal", "settings.textLarge", "settings.textLarger"};
    static const char* const sizeWords[] = {"normal", "large", "larger"};
    if (_sizeLabel) _sizeLabel->setText(word(sizeKeys[textSize], sizeWords[textSize]));
}

void AccessibilityOptions::ToggleReducedFlashing() {
    reducedFlashing = !reducedFlashing;
    prefs().set(keys::reducedFlashing, reducedFlashing ? 1 : 0);
    showChoices();
}

void AccessibilityOptions::NextTextSize() {
    // Wraps around: 0, 1, 2, then 0 again.
    textSize = (textSize + 1) % kSizes;
    prefs().set(keys::textSize, textSize);
    applyTextSize();
    showChoices();
}

}  // namespace wl
