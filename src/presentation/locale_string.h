#pragma once
// An interface text looked up by key: before its first frame it asks the registered localisation
// manager for the word of `Key` and puts it on the first text label of its object (or, failing that,
// of its active children). A failed lookup leaves the text the scene gave it.
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class LocaleString : public Component {
    WL_COMPONENT(LocaleString)
  public:
    LocaleString() {
        wantHooks(0);
        wantEvents(0);
    }
    std::string Key;

    void RefreshString() { refresh(); }
    // True when the text was set.
    bool refresh();
    void onStart() override { refresh(); }

    static void describe(Describer<LocaleString>& d);
};

}  // namespace wl
