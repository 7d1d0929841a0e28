#pragma once
// What the renderer draws over the world after the vignette: the interface canvases. The interface
// layer implements it, so the renderer needs to know nothing of widgets.
namespace wl {

class Painter;

class ScreenOverlay {
  public:
    virtual ~ScreenOverlay() = default;
    // Lower orders are drawn first.
    virtual int overlayOrder() const = 0;
    virtual void drawOverlay(Painter& p, int width, int height) = 0;
};

}  // namespace wl
