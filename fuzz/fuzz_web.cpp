// Replies from the network are untrusted: the location reply, the cross-promotion's package id and
// its icon must each be taken or refused, never crash, and a refused id must never reach the opener.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/picture.h"
#include "services/get_country.h"
#include "services/url_button.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    wl::Stats stats;
    std::string error;
    wl::readStats(text, stats, error);
    if (wl::UrlButton::wellFormedPackageId(text)) {
        // What passes is a plain dotted name: nothing a shell or the store address could read otherwise.
        for (char c : text)
            if (!(c == '.' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
                __builtin_trap();
    }
    wl::Picture::decodePng(text, error, 256);
    return 0;
}
