/*
 * Fetches an icon and a package id one after the other, then reveals a button that opens the id's
 * store page. onStart hides the button, fills in the two addresses and starts the download
 * routine, which leaves the id in s1. OpenUrl reads s1 at the tap and checks its form before
 * anything is opened.
 */
#include "services/url_button.h"

#include "engine/core/prefs.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/picture.h"
#include "platform/platform.h"
#include "run/pref_keys.h"

namespace wl {

void UrlButton::describe(Describer<UrlButton>& d) {
    d.field("url", &UrlButton::url).field("url2", &UrlButton::url2);
    d.method("OpenUrl", &UrlButton::OpenUrl);
}

// "com.example.app" gives three parts and passes; "game" has one part and fails. "a..b" fails on
// its empty part, and a line feed at the end of the downloaded text fails the character test.
bool UrlButton::wellFormedPackageId(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    int parts = 0;
    size_t start = 0;
    while (start <= id.size()) {
        size_t dot = id.find('.', start);
        std::string_view part = id.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
        if (part.empty() || !letter(part.front())) return false;
        for (char c : part)
            if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
        ++parts;
        // No further dot means this was the last part; a trailing dot goes round once more and
        // fails on the empty part after it.
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts >= 2;
}

void UrlButton::onStart() {
    _img = object().get<Image>();
    _btn = object().get<Button>();
    if (!_img || !_btn) {
        log().error("UrlButton on \"" + object().name() + "\": needs an Image and a Button on its own object");
        return;
    }
    // Both are switched off before the early return below, so an unconfigured button can neither
    // be seen nor tapped.
    _btn->interactable = false;
    _img->setEnabled(false);
    const std::string folder = prefs().get(keys::crossPromoAddress);
    // An address already set on the component wins. No separator is added, so the folder setting
    // has to end in its own slash.
    if (url.empty() && !folder.empty()) url = folder + kIconFile;
    if (url2.empty() && !folder.empty()) url2 = folder + kIdFile;
    // No promotion host configured: nothing to fetch, and the button stays hidden.
    if (url.empty() || url2.empty() || !services().platform) return;
    startRoutine(download());
}

Routine UrlButton::download() {
    WebClient& web = services().platform->web;
    std::shared_ptr<const WebReply> icon = web.get(url);
    while (!icon->done) co_await nextFrame();
    std::shared_ptr<const WebReply> id = web.get(url2);
    while (!id->done) co_await nextFrame();

    // Neither reply decides whether the button shows: once both are over, it does.
    if (!id->ok) log().warning("UrlButton: the package id from " + url2 + " failed: " + id->error);
    // Stored whatever the outcome of the request, since the form check waits until the tap.
    s1 = id->body;
    if (!icon->ok) {
        log().warning("UrlButton: the icon from " + url + " failed: " + icon->error);
    } else {
        std::string err;
        if (auto pic = Picture::decodePng(icon->body, err)) {
            if (_img) _img->picture = std::move(pic);
        } else {
            log().warning("UrlButton: the icon from " + url + " is unusable (" + err + "); the button keeps its picture");
        }
    }
    if (_btn) _btn->interactable = true;
    if (_img) _img->setEnabled(true);
    ready_ = true;
}

void UrlButton::OpenUrl() {
    if (!wellFormedPackageId(s1)) {
        log().warning("UrlButton: the downloaded package id is not well formed (" + std::to_string(s1.size()) +
                      " bytes); the store is not opened");
        return;
    }
    Platform* p = services().platform;
    if (!p || !p->opener) return;
    std::string err;
    if (!p->opener->open(kStorePrefix + s1, err)) log().warning("UrlButton: cannot open the store: " + err);
}

}  // namespace wl
