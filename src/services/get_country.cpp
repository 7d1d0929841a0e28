/*
 * Decides between the consent question and the menu scene. Start sends a web request, a routine
 * waits for the reply frame by frame, readStats takes the text members out of the JSON, and
 * ForRefresh compares the country with the list. The paths that find no match end in NextScene.
 * Once the question is shown, nothing here moves on by itself: the next step comes through the
 * bound methods.
 */
#include "services/get_country.h"

#include "engine/core/json.h"
#include "engine/core/prefs.h"
#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "platform/platform.h"
#include "run/pref_keys.h"

namespace wl {

// True means only that the text was a JSON object: {} succeeds too and fills nothing, so a caller
// must still test the fields it needs. On false, out is untouched.
bool readStats(std::string_view text, Stats& out, std::string& error) {
    JsonError err;
    std::optional<JsonValue> v = parseJson(text, err);
    if (!v) {
        error = "line " + std::to_string(err.line) + ", column " + std::to_string(err.column) + ": " + err.message;
        return false;
    }
    if (!v->isObject()) {
        error = std::string("expected a JSON object, found ") + v->typeName();
        return false;
    }
    struct Member {
        const char* name;
        std::string Stats::*field;
    };
    // Pairs each JSON name with the field it fills; a further text member needs a field in Stats
    // and a pair here.
    static const Member kMembers[] = {{"ip", &Stats::ip},         {"hostname", &Stats::hostname},
                                      {"city", &Stats::city},     {"region", &Stats::region},
                                      {"country", &Stats::country}, {"loc", &Stats::loc},
                                      {"postal", &Stats::postal}, {"org", &Stats::org}};
    // A member that is missing or not a string leaves its field as the caller passed it: a postal
    // code sent as the number 12345 is skipped, not converted.
    for (const Member& m : kMembers)
        if (const JsonValue* f = v->find(m.name); f && f->isString()) out.*m.field = f->string;
    return true;
}

void GetCountry::describe(Describer<GetCountry>& d) {
    d.field("PanelQ", &GetCountry::PanelQ)
        .field("PanelY", &GetCountry::PanelY)
        .field("PanelN", &GetCountry::PanelN)
        .field("linq", &GetCountry::linq)
        .field("Codes", &GetCountry::Codes);
    d.method("OpenQ", &GetCountry::OpenQ)
        .method("OpenY", &GetCountry::OpenY)
        .method("OpenN", &GetCountry::OpenN)
        .method("ChangeConsentValue", &GetCountry::ChangeConsentValue)
        .method("LearnMore", &GetCountry::LearnMore)
        .method("NextScene", &GetCountry::NextScene)
        .method("ForRefresh", &GetCountry::ForRefresh);
}

void GetCountry::onStart() {
    // An address set on the component wins over the setting.
    if (linq.empty()) linq = prefs().get(keys::locationAddress);
    Platform* p = services().platform;
    // The reachability test is a callable that may be unset, so it is checked before it is called;
    // unset counts as no network.
    if (!p || !p->reachable || !p->reachable()) {
        NextScene();
        return;
    }
    // No location service configured: nobody to ask, as good as no network.
    if (linq.empty()) {
        NextScene();
        return;
    }
    startRoutine(GetCountryCode(p->web.get(linq)));
}

// Takes the shared pointer by value, so the routine holds its own share of the reply across the
// frames it waits.
Routine GetCountry::GetCountryCode(std::shared_ptr<const WebReply> _www) {
    while (!_www->done) co_await nextFrame();
    if (!_www->ok) {
        log().warning("GetCountry: the location lookup at " + linq + " failed: " + _www->error);
        NextScene();
        co_return;
    }
    // Caught ahead of the parser, so the log names an empty reply instead of a parse error.
    if (_www->body.empty()) {
        log().warning("GetCountry: the location service at " + linq + " gave an empty reply");
        NextScene();
        co_return;
    }
    Stats stats;
    std::string err;
    if (!readStats(_www->body, stats, err)) {
        log().warning("GetCountry: the reply of " + linq + " is not a JSON object (" + err + ")");
        NextScene();
        co_return;
    }
    // Kept in a member because ForRefresh takes no argument and, being bound as a method, can be
    // run again on the last country.
    _return = stats.country;
    ForRefresh();
}

void GetCountry::ForRefresh() {
    // An absent country matches nothing, not even an empty entry of the list.
    if (!_return.empty()) {
        // The comparison is exact, so "DE" does not match "de". The first match ends the search,
        // and a repeated entry has no further effect.
        for (const std::string& code : Codes) {
            if (code != _return) continue;
            log().write(code);
            OpenQ();
            return;
        }
    }
    NextScene();
}

void GetCountry::OpenQ() {
    // Only the presence of the key counts, not its value: a saved 0 is an answer too and keeps the
    // question from being put again.
    if (prefs().has(keys::consentValue)) {
        NextScene();
        return;
    }
    if (SceneObject* q = PanelQ.get()) q->setActive(true);
}

void GetCountry::OpenY() {
    if (SceneObject* y = PanelY.get()) y->setActive(true);
}

void GetCountry::OpenN() {
    if (SceneObject* n = PanelN.get()) n->setActive(true);
}

// Only stores the answer; moving on to the menu takes a separate call to NextScene.
void GetCountry::ChangeConsentValue(int _int) { prefs().set(keys::consentValue, int32_t(_int)); }

void GetCountry::LearnMore(std::string _url) {
    Platform* p = services().platform;
    if (!p || !p->opener) return;
    std::string err;
    if (!p->opener->open(_url, err)) log().warning("GetCountry: cannot open \"" + _url + "\": " + err);
}

void GetCountry::NextScene() {
    if (services().scenes) services().scenes->load(kMenuScene);
}

}  // namespace wl
