/*
 * Finds a label, then the manager, then the word for `Key`, in that order; each miss is logged and
 * ends the attempt before the label is touched.
 */
#include "presentation/locale_string.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text_label.h"
#include "presentation/localization_manager.h"

namespace wl {

void LocaleString::describe(Describer<LocaleString>& d) {
    d.field("Key", &LocaleString::Key);
    d.method("RefreshString", &LocaleString::RefreshString);
}

bool LocaleString::refresh() {
    TextLabel* label = object().get<TextLabel>();
    if (!label) label = object().getInChildren<TextLabel>();
    if (!label) {
        log().error("LocaleString on \"" + object().path() + "\": no text label on it or below it");
        return false;
    }
    LocalizationManager* m = LocalizationManager::of(scene());
    if (!m) {
        log().error("LocaleString on \"" + object().path() + "\": no localisation manager");
        return false;
    }
    // The result is a pointer rather than a string, so a word that is present but empty is still
    // put on the label, while null leaves it alone.
    const std::string* w = m->findWord(Key);
    if (!w) {
        m->GetWord(Key);  // says in the log why the lookup failed
        return false;
    }
    label->setText(*w);
    return true;
}

}  // namespace wl
