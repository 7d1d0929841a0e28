#pragma once
// The cross-promotion button: its icon and the promoted app's store package id are downloaded
// when its scene loads ("ico.png", then "url.txt" from the same folder, one after the other). The
// button stays hidden and cannot be tapped until both requests are over; then it shows the icon
// (or keeps its own picture when the download is no PNG) and a tap opens the store page of the id.
// The id is the text file's whole content; the store address is opened only when that is a
// well-formed package id, so nothing downloaded is ever passed on unchecked.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace wl {

class Image;
class Button;

class UrlButton : public Component {
    WL_COMPONENT(UrlButton)
  public:
    UrlButton() {
        wantHooks(0);
        wantEvents(0);
    }
    Ref<Image> _img;
    Ref<Button> _btn;
    std::string s1;
    // Empty: the file in the folder named by the "crossPromoAddress" setting.
    std::string url, url2;

    static constexpr const char* kStorePrefix = "market://details?id=";
    static constexpr const char* kIconFile = "ico.png";
    static constexpr const char* kIdFile = "url.txt";

    void onStart() override;
    void OpenUrl();
    // Dot-separated names, at least two, each a letter followed by letters, digits or '_'.
    static bool wellFormedPackageId(std::string_view id);
    // Both downloads are over and the button can be tapped.
    bool ready() const { return ready_; }

    static void describe(Describer<UrlButton>& d);

  private:
    Routine download();
    bool ready_ = false;
};

}  // namespace wl
