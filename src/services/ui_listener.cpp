/*
 * Reads a list of button paths when the component is created, then walks the buttons below its own
 * object at start and gives each listed one a click handler that asks for a native advertisement.
 */
#include "services/ui_listener.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/ui/button.h"
#include "services/ad_empty.h"

namespace wl {

void UIListener::addPathList(std::string_view text) {
    size_t start = 0;
    // Start may equal the size: "a" plus a line feed leaves an empty last line, which is skipped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() &&
            std::find(ADButtonPathList.begin(), ADButtonPathList.end(), line) == ADButtonPathList.end())
            ADButtonPathList.emplace_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

void UIListener::onCreate() {
    // Binary mode keeps the carriage returns that the match in onStart needs.
    std::ifstream in(kPathListFile, std::ios::binary);
    if (!in) return;  // no file: nothing is hooked
    std::stringstream ss;
    ss << in.rdbuf();
    addPathList(ss.str());
}

void UIListener::onStart() {
    for (Button* b : object().getAllInChildren<Button>(true)) {
        // The path's format is "{parent}/{child}" from the top; the list's lines end in a carriage return.
        std::string path = b->object().path() + "\r";
        if (std::find(ADButtonPathList.begin(), ADButtonPathList.end(), path) == ADButtonPathList.end()) continue;
        // The handler holds the services pointer, not this component, and looks the ad object up
        // at each click.
        Services* s = &services();
        b->onClick.add([s] {
            if (AdEmpty* ads = AdEmpty::Instance(*s)) ads->ADShowNative(true);
        });
        ++hooked_;
    }
}

}  // namespace wl
