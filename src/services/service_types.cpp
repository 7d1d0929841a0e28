/*
 * Adds the service components to a type registry, one call per class. A new component of this
 * group needs its header included above and its own add line in the function below, because
 * nothing here discovers types by itself.
 */
#include "services/service_types.h"

#include "engine/core/reflect.h"
#include "services/ad_empty.h"
#include "services/ads.h"
#include "services/analytics.h"
#include "services/game_over.h"
#include "services/get_country.h"
#include "services/link_button.h"
#include "services/loading_img.h"
#include "services/plat.h"
#include "services/rewarded_btn.h"
#include "services/text_rew_video.h"
#include "services/ui_listener.h"
#include "services/url_button.h"

namespace wl {

void registerServiceTypes(TypeRegistry& r) {
    r.add<AdEmpty>();
    r.add<plat>();
    r.add<TextRewVideo>();
    r.add<UIListener>();
    r.add<GameOver>();
    r.add<LoadingImg>();
    r.add<Ads>();
    r.add<AnalyticsClient>();
    r.add<Analytics>();
    r.add<GetCountry>();
    r.add<UrlButton>();
    r.add<LinkButton>();
    r.add<RewardedBtn>();
}

}  // namespace wl
