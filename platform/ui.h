#pragma once
// The UI toolkit: a canvas of 1920×1080 reference units (origin bottom left, y up)
// scaled to the screen; rect transforms, texts, images, buttons, a scroll view,
// a scroll bar, four-corner gradients and an immediate-mode label.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/pool.h"
#include "platform/scene.h"
#include "platform/sprite.h"

namespace zv {

constexpr float kCanvasWidth = 1920;
constexpr float kCanvasHeight = 1080;
// The shapes (width over height) up to which a screen shows more of the canvas than the
// 16:9 view: a phone held sideways is wider (19.5:9 and beyond), a tablet taller (4:3).
// Past them the rest is black.
constexpr float kWidestScreen = 2.4f;
constexpr float kTallestScreen = 4.0f / 3.0f;

// Margins of a screen, in its pixels.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Insets&) const = default;
};

// The canvas's layers, back to front. Elements are drawn, and hit by the pointer, layer by
// layer and in creation order within a layer, so that an element created later never
// climbs over a cover of a layer above its own.
enum class CanvasLayer {
    PlayWorld,  // texts that ride on the play field
    Hud,        // the play's counters, bar and buttons
    Menus,      // the main menu, its settings, the end-of-play screen, the pause menu
    Screens,    // full-screen panels over the menu: the level map, the skins
    Purse,      // the coin balance, shown over the screens where coins are spent
    PopUps,     // the offers that interrupt (a skin earned)
    Messages,   // the pop-up message box: a few seconds over whatever is up, offers too
    Overlay,    // what covers everything (a video)
};

// Placement inside the parent's rectangle (the canvas for a top-level element).
class RectTransform {
  public:
    ZV_POOLED
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    // The element's layer; none: its parent's (Menus for a top-level element).
    std::optional<CanvasLayer> layer;

  private:
    friend class ObjAccess;
    // The engine's memory of where the element was last placed and of what that was
    // worked out from, so that an element whose inputs did not change is not placed again.
    struct Placed {
        std::uint64_t version = 0;  // 0: never placed
        // Compared byte by byte (so that -0 and 0 differ, as they may in what follows).
        struct Inputs {
            const RectTransform* parent;
            std::uint64_t parentVersion;
            std::uint64_t screenVersion;
            Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
            Quat rotation;
            float scroll;
            std::uint32_t scrolled;  // 1: the parent scrolls, 2: and this is its content
        } inputs;
        Rect rect;
        Vec2 pivotPoint;
        float rotationDegrees = 0;
    };
    mutable Placed placed_;
};

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Tints an element from four corner colours while enabled.
struct Gradient4 {
    bool enabled = false;
    Color topLeft, topRight, bottomRight, bottomLeft;
};

class UIText {
  public:
    ZV_POOLED
    explicit UIText(GameObject& owner) : owner_(&owner) {}
    const std::string& text() const { return text_; }
    void setText(std::string text);
    float fontSize = 40;
    Color color;
    TextAlign alignment = TextAlign::MiddleCenter;
    bool enabled = true;
    Gradient4 gradient;
    // Best fit: a text too big for its rectangle is drawn smaller, down to `minFontSize`,
    // and what still does not fit then ends in an ellipsis.
    bool bestFit = false;
    float minFontSize = 0;
    GameObject& gameObject() const { return *owner_; }

  private:
    GameObject* owner_;
    std::string text_;
};

class UIImage {
  public:
    ZV_POOLED
    explicit UIImage(GameObject& owner) : owner_(&owner) {}
    Color color;
    TextureId texture = 0;
    // With `filled`, only the left `fillAmount` of the image is drawn.
    bool filled = false;
    float fillAmount = 1;
    bool enabled = true;
    // Whether the image catches pointer presses (and so blocks what lies beneath it).
    bool raycastTarget = true;
    Gradient4 gradient;
    GameObject& gameObject() const { return *owner_; }

  private:
    GameObject* owner_;
};

class UIButton {
  public:
    bool interactable = true;
    std::function<void()> onClick;
    // Faces shown while pressed / while not interactable (a dimmer colour by default).
    Color disabledTint{0.55f, 0.55f, 0.55f, 1};
    // A panel's close control: the phone's back button (Escape) presses it.
    bool backButton = false;
    // The play's pause control: pressed when the game goes to the background.
    bool pauseButton = false;
    // The pause menu's way back into the play: a controller's Start, pressed again, presses it.
    bool resumeButton = false;
    // Whether the keyboard and controller focus stops here (not for controls that have
    // keys of their own, as the in-play pause and mute buttons).
    bool focusable = true;
    // Where the keyboard and controller focus starts on its screen (the main menu's PLAY).
    bool firstFocus = false;
};

// A vertical scroll area: the child `content` moves up and down inside this
// object's rectangle, which clips it. Dragging, the mouse wheel and touch scroll it.
class ScrollView {
  public:
    Obj content;
    float contentHeight = 0;
    float scroll = 0;  // 0 = top, grows as the content moves up
    float maxScroll(float viewportHeight) const {
        return contentHeight > viewportHeight ? contentHeight - viewportHeight : 0;
    }
};

// The size of the handle of a bar (0..1); drawn as a horizontal fill.
class ScrollBar {
  public:
    float size = 0;
};

// A handle to a UI component of a scene object: empty when the object is gone.
template <class C, C* (GameObject::*Get)() const>
class ComponentRef {
  public:
    ComponentRef() = default;
    ComponentRef(Obj object) : object_(object) {}  // NOLINT: an object converts to its component
    C* get() const {
        GameObject* g = object_.get();
        return g ? (g->*Get)() : nullptr;
    }
    C* operator->() const {
        C* c = get();
        if (!c) detail::abortOnEmpty("UI reference", this, &typeid(C));
        return c;
    }
    explicit operator bool() const { return get() != nullptr; }
    Obj object() const { return object_; }
    GameObject& gameObject() const { return *object_; }

  private:
    Obj object_;
};

using TextRef = ComponentRef<UIText, &GameObject::text>;
using ImageRef = ComponentRef<UIImage, &GameObject::image>;
using ButtonRef = ComponentRef<UIButton, &GameObject::button>;
using ScrollBarRef = ComponentRef<ScrollBar, &GameObject::scrollBar>;

struct GUIStyle {
    TextAlign alignment = TextAlign::UpperLeft;
    int fontSize = 20;
    Color textColor;
};

namespace GUI {
// Draws a text label this frame; only valid inside onGUI. The rectangle is in
// screen pixels from the top left, as immediate-mode GUIs have it.
void label(Rect area, std::string_view text, const GUIStyle& style);
}  // namespace GUI

namespace Screen {
int width();
int height();
}  // namespace Screen

}  // namespace zv
