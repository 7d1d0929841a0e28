#include "services/plat.h"

#include "engine/core/services.h"
#include "services/ad_empty.h"

namespace wl {

void plat::onStart() {
    self = &object();
    // Without an ad manager the platform is the default one, which is not "OPPO".
    AdEmpty* ads = AdEmpty::Instance(services());
    if (!ads || ads->CurrentPlatform() != AdEmpty::platformName::OPPO) {
        object().setActive(false);
        log().write("成功设置");
    }
}

}  // namespace wl
