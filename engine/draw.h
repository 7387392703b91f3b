#pragma once
// The draw list of a frame: world sprites under the camera, then the UI, then the focus
// ring and the GUI labels; and the record of where each UI element went.

#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/font.h"
#include "engine/ui.h"
#include "engine/viewport.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace zv::engine {

class Clock;
class Focus;
class World;

// One UI element as the latest draw list put it on the canvas (canvas pixels, y down):
// what checks of the layout read.
struct UiDrawn {
    Obj object;
    std::string name;
    CanvasLayer layer = CanvasLayer::Menus;
    Rect rect;
    bool clipped = false;
    Rect clip;
    bool image = false;
    // A full-screen image that takes presses: what lies under it is out of play.
    bool cover = false;
    bool text = false;
    std::string shownText;  // after best fit
    float shownSize = 0;
    Rect ink;  // where the glyphs reach; empty when nothing was drawn
};

// Spare records of what was drawn, reused from frame to frame.
class UiRecords {
  public:
    UiDrawn& next(std::vector<UiDrawn>& layout);
    void recycle(std::vector<UiDrawn>& layout);

  private:
    std::vector<UiDrawn> spare_;
};

class Drawing {
  public:
    Drawing(World& world, UiLayout& layout, Focus& focus, GuiLabels& guiLabels, const Clock& clock,
            const Viewport& viewport)
        : world_(world),
          layout_(layout),
          focus_(focus),
          guiLabels_(guiLabels),
          clock_(clock),
          viewport_(viewport) {}
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    void build(DrawList& out, const Font* font);
    // What the latest draw list put on the canvas, element by element in drawing order.
    const std::vector<UiDrawn>& lastUiLayout() const { return lastUiLayout_; }

  private:
    World& world_;
    UiLayout& layout_;
    Focus& focus_;
    GuiLabels& guiLabels_;
    const Clock& clock_;
    const Viewport& viewport_;
    std::vector<UiDrawn> lastUiLayout_;
    UiRecords uiRecords_;
    // Kept from frame to frame, so that a steady frame allocates nothing.
    std::vector<GameObject*> sprites_;
    std::vector<GuiLabel> labels_;
};

}  // namespace zv::engine
