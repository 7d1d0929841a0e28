#include "engine/ui/ui_types.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"

namespace wl {

void registerUiTypes(TypeRegistry& r) {
    r.add<TextLabel>();
    r.add<Button>();
    r.add<Image>();
    r.add<Slider>();
}

}  // namespace wl
