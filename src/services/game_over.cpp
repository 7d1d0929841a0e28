/*
 * Asks the ad manager for an advertisement at each activation, if there is a manager.
 */
#include "services/game_over.h"

#include "engine/core/services.h"
#include "services/ad_empty.h"

namespace wl {

void GameOver::onEnable() {
    log().write("游戏结束");
    if (AdEmpty* ads = AdEmpty::Instance(services())) ads->ADShowChaPing();
}

}  // namespace wl
