#pragma once
// Hooks a native-advertisement request onto the buttons named in a path list file, read when the
// component is created from "./Assets/Advertising - 2017-18/NativeADButtonPath.txt" (against the
// working directory). A line is a button's path from the top-level object, joined by "/", and is
// kept whole up to its line feed, carriage return included; a button's path is matched with a
// carriage return added, so only lines ending in CR LF hook anything.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class UIListener : public Component {
    WL_COMPONENT(UIListener)
  public:
    UIListener() {
        wantHooks(0);
        wantEvents(0);
    }
    std::vector<std::string> ADButtonPathList;

    static constexpr const char* kPathListFile = "./Assets/Advertising - 2017-18/NativeADButtonPath.txt";

    void onCreate() override;
    void onStart() override;

    // Adds the lines of a path list (split at line feeds; empty lines and repeats skipped).
    void addPathList(std::string_view text);
    // How many buttons were hooked before the first frame.
    int hooked() const { return hooked_; }

  private:
    int hooked_ = 0;
};

}  // namespace wl
