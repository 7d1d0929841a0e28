/*
 * Adds the interface's component types to a type registry, one call per type. A new component
 * needs its header included and an add line of its own in this list.
 */
#include "engine/ui/ui_types.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/escape_layer.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/virtual_button.h"

namespace wl {

void registerUiTypes(TypeRegistry& r) {
    r.add<TextLabel>();
    r.add<Button>();
    r.add<Image>();
    r.add<Slider>();
    r.add<Canvas>();
    r.add<UiRect>();
    r.add<Panel>();
    r.add<PointerEvents>();
    r.add<VirtualButton>();
    r.add<EscapeLayer>();
}

}  // namespace wl
