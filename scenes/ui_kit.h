#pragma once
// The small vocabulary the scene layouts build their screens with: anchors, the
// game's interface colours, and elements, pictures, words, icons and buttons.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/scene.h"
#include "platform/ui.h"

namespace zv::kit {

inline const Color kWhite{};
inline const Color kGold = Color::rgb(255, 214, 90);
inline const Color kSoft = Color::rgb(214, 224, 255);
inline const Color kCover = Color::rgb(8, 10, 30, 226);
// The night sky behind the boot road's screens.
inline const Color kNight = Color::rgb(12, 14, 40);

inline constexpr Vec2 kCentre{0.5f, 0.5f};
inline constexpr Vec2 kTop{0.5f, 1};
inline constexpr Vec2 kBottom{0.5f, 0};
inline constexpr Vec2 kTopLeft{0, 1};
inline constexpr Vec2 kTopRight{1, 1};
inline constexpr Vec2 kBottomLeft{0, 0};
inline constexpr Vec2 kBottomRight{1, 0};

// A UI element anchored at one point of its parent's rectangle.
Obj element(std::string name, Obj parent, Vec2 anchor, Vec2 at, Vec2 size);
// A UI element covering its parent's rectangle.
Obj cover(std::string name, Obj parent);
// A cover of one colour behind a screen; one that catches presses takes every press
// beneath the screen.
Obj backing(std::string name, Obj parent, Color colour, bool catchesPresses = false);
// Runs `build` the first time `panel` opens: what only that panel leads to is built when a
// player first looks for it, so that a game that never opens the panel holds none of it.
void onFirstOpen(Obj panel, std::function<void()> build);

// A modal screen's cover: it dims what lies beneath and takes its presses.
Obj modal(std::string name, Obj parent, Color colour = kCover);
// A panel of the given size at the centre of its parent, taking the presses that land on it.
Obj centredPanel(std::string name, Obj parent, Vec2 size, Vec2 at = {0, 0});
UIImage& picture(Obj o, std::string_view texture, Color colour = kWhite,
                 bool catchesPresses = false);
// Texts fit their rectangles: one that grows (a coin balance, a level past 1000) shrinks,
// down to this share of its size, and then ends in an ellipsis.
inline constexpr float kSmallestFit = 0.35f;
UIText& words(Obj o, std::string text, float fontSize, Color colour = kWhite,
              TextAlign alignment = TextAlign::MiddleCenter);
// A decoration drawn on a button or panel, never catching presses.
Obj icon(std::string name, Obj parent, std::string_view texture, Vec2 at, Vec2 size,
         Color colour = kWhite);
Obj caption(std::string name, Obj parent, std::string text, float fontSize, Vec2 at, Vec2 size,
            Color colour = kWhite);
// A picture anchored at one point of its parent; it only shows, a press goes through it.
Obj image(std::string name, Obj parent, Vec2 anchor, Vec2 at, Vec2 size, std::string_view texture,
          Color colour = kWhite);
// Words anchored at one point of their parent.
Obj label(std::string name, Obj parent, Vec2 anchor, Vec2 at, Vec2 size, std::string text,
          float fontSize, Color colour = kWhite, TextAlign alignment = TextAlign::MiddleCenter);
Obj button(std::string name, Obj parent, Vec2 anchor, Vec2 at, Vec2 size, std::string_view texture,
           std::function<void()> onClick);
// A round icon button of the main menu.
Obj roundButton(std::string name, Obj parent, Vec2 anchor, Vec2 at, float diameter,
                std::string_view glyph, std::function<void()> onClick);
// A wide button with a label, and a video glyph when a rewarded video pays for it.
Obj wideButton(std::string name, Obj parent, Vec2 at, Vec2 size, const char* texture,
               std::string label, bool video, std::function<void()> onClick);
// A button with a label filling most of it.
Obj textButton(std::string name, Obj parent, Vec2 at, Vec2 size, std::string_view texture,
               std::string label, std::function<void()> onClick);
// One switch: the ON face and the OFF face at the same place, the OFF face hidden. With
// glyphs each face shows its glyph, else the words ON and OFF.
std::pair<Obj, Obj> switchFaces(Obj panel, const std::string& onName, const std::string& offName,
                                std::function<void()> onTap, std::function<void()> offTap, Vec2 at,
                                Vec2 size, const char* onGlyph, const char* offGlyph);
// A full screen: `screen`, a modal cover of the canvas (see modal), gets a centred 1560×980
// panel, its title and its close control (a back button). The control stands at the
// panel's top left: the coin balance keeps the top right corner, and a pop-up's own close
// control (top right of the pop-up) stays well away from it. Hidden at first.
struct ScreenFrame {
    Obj panel, close;
};
ScreenFrame screenFrame(Obj screen, const std::string& title, const std::string& closeName,
                        std::function<void()> close);
// The title's gradient: `top` over its upper half, shading to `bottom` below.
Gradient4 titleGradient(Color top, Color bottom);
// The game's name in its title colours, pale gold over orange.
Gradient4 gameNameGradient();
// The game's name as a title, in its title colours under `tint`.
Obj gameName(std::string name, Obj parent, Vec2 anchor, Vec2 at, Vec2 size, float fontSize,
             Color tint = kWhite);
// Grows the buttons and texts under `root` towards `zoom` (1.25: a quarter larger), each about
// its own centre and as far as the room around it allows: an element never grows over a
// neighbour it stood clear of, nor out of a parent it stood inside. A button grows with
// its glyph and label; a panel keeps its size and its buttons and texts grow within it.
void growInterface(Obj root, float zoom);
// Grows one element added later among neighbours that have already grown.
void growAmongNeighbours(Obj element, float zoom);
// The zoom the player's comfort setting asks for: 1, 1.25 or 1.5.
float interfaceZoom();
// "name[i]", the layout's name for an element of an array field.
std::string indexed(const std::string& name, int i);

// Names an object after the script field it fills and fills the field, in one statement:
//   ZV_FIELD(gm, skinBtn, roundButton, menu, kTopLeft, ...)
// is gm->skinBtn = roundButton("skinBtn", menu, kTopLeft, ...), and gives the object.
#define ZV_FIELD(script, field, make, ...) \
    ::zv::kit::bound((script)->field, make(#field __VA_OPT__(, ) __VA_ARGS__))
// Fills a field (an object, or a handle to one of its components) and gives the object.
template <class F>
Obj bound(F& field, Obj object) {
    field = object;
    return object;
}

// A script's field with its name, for a table whose rows each fill one field:
//   ZV_MEMBER(UIHandler, scoreText) is the field UIHandler::scoreText, named "scoreText".
template <class T, class M = Obj>
struct Field {
    M T::*member;
    const char* name;
    M& of(T& script) const { return script.*member; }
};
#define ZV_MEMBER(T, field) (::zv::kit::Field<T, decltype(T::field)>{&T::field, #field})

// A script's operation for a button; the handle empties with the scene.
template <class T, class... Params, class... Args>
std::function<void()> call(T* script, void (T::*op)(Params...), Args... args) {
    Ref<T> target(script);
    return [target, op, args...] {
        if (T* s = target.get()) (s->*op)(args...);
    };
}

}  // namespace zv::kit
