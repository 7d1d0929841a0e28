/*
 * Adds the presentation component types to the registry it is given, one call per type, so a new
 * component needs both its include and its line here.
 */
#include "presentation/presentation_types.h"

#include "engine/core/reflect.h"
#include "presentation/arrow_anim.h"
#include "presentation/basic_gui.h"
#include "presentation/button_effect.h"
#include "presentation/car_gui.h"
#include "presentation/collider_creator.h"
#include "presentation/locale_string.h"
#include "presentation/interval_actions.h"
#include "presentation/lerpz_gui.h"
#include "presentation/level_backdrop.h"
#include "presentation/localization_manager.h"
#include "presentation/new_parallax.h"
#include "presentation/paralax.h"
#include "presentation/parallax.h"
#include "presentation/terrain.h"
#include "presentation/terrain_2d.h"
#include "presentation/view_anchor.h"

namespace wl {

void registerPresentationTypes(TypeRegistry& r) {
    r.add<Terrain2D>();
    r.add<ColliderCreator>();
    r.add<Terrain>();
    r.add<LocalizationManager>();
    r.add<LocaleString>();
    // Three separate components with similar names: Paralax moves whole objects, while NewParallax
    // and Parallax scroll textures, the first by the camera's position and the second by its own
    // object's travel.
    r.add<Paralax>();
    r.add<NewParallax>();
    r.add<Parallax>();
    r.add<ArrowAnim>();
    r.add<ButtonEffect>();
    r.add<BasicGUI>();
    r.add<CarGUI>();
    r.add<LerpzGUI>();
    r.add<IntervalActions>();
    r.add<LevelBackdrop>();
    r.add<ViewAnchor>();
}

}  // namespace wl
