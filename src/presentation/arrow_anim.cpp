#include "presentation/arrow_anim.h"

#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace wl {

void ArrowAnim::describe(Describer<ArrowAnim>& d) {
    d.field("arrows", &ArrowAnim::arrows).field("_color1", &ArrowAnim::_color1).field("_color2", &ArrowAnim::_color2);
}

void ArrowAnim::onStart() { startRoutine(Anim()); }

// Routines end when the object goes inactive; a panel shown again lights its arrows again.
void ArrowAnim::onEnable() {
    if (!started()) return;
    stopAllRoutines();
    startRoutine(Anim());
}

// Arrows are world sprites or interface images; either takes the colour.
void ArrowAnim::light(size_t lit) {
    for (size_t i = 0; i < arrows.size(); ++i) {
        if (!arrows[i]) continue;
        const Color c = i == lit ? _color2 : _color1;
        if (auto* s = arrows[i]->get<Sprite>()) s->color = c;
        if (auto* im = arrows[i]->get<Image>()) im->color = c;
    }
}

Routine ArrowAnim::Anim() {
    if (arrows.empty()) co_return;
    for (;;) {
        for (size_t i = 0; i < arrows.size(); ++i) {
            light(i);
            co_await wait(kStep);
        }
    }
}

}  // namespace wl
