/*
 * Has the ad manager show its own loading panel, if there is a manager.
 */
#include "services/loading_img.h"

#include "engine/core/services.h"
#include "services/ad_empty.h"

namespace wl {

void LoadingImg::ShowLoadingImage() {
    if (AdEmpty* ads = AdEmpty::Instance(services())) ads->Input(ads->Loading2.get());
}

}  // namespace wl
