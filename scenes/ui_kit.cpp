#include "scenes/ui_kit.h"

#include <utility>

#include "platform/sprite.h"

namespace zv::kit {

Obj element(std::string name, Obj parent, Vec2 anchor, Vec2 at, Vec2 size) {
    Obj o = createObject(std::move(name), parent);
    RectTransform& r = o->addRect();
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = at;
    r.sizeDelta = size;
    return o;
}

Obj cover(std::string name, Obj parent) {
    Obj o = createObject(std::move(name), parent);
    RectTransform& r = o->addRect();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    return o;
}

UIImage& picture(Obj o, std::string_view texture, Color colour, bool catchesPresses) {
    UIImage& img = o->addImage();
    img.texture = textureNamed(texture);
    img.color = colour;
    img.raycastTarget = catchesPresses;
    return img;
}

UIText& words(Obj o, std::string text, float fontSize, Color colour, TextAlign alignment) {
    UIText& t = o->addText();
    t.setText(std::move(text));
    t.fontSize = fontSize;
    t.bestFit = true;
    t.minFontSize = fontSize * kSmallestFit;
    t.color = colour;
    t.alignment = alignment;
    return t;
}

Obj icon(std::string name, Obj parent, std::string_view texture, Vec2 at, Vec2 size, Color colour) {
    Obj o = element(std::move(name), parent, kCentre, at, size);
    picture(o, texture, colour);
    return o;
}

Obj caption(std::string name, Obj parent, std::string text, float fontSize, Vec2 at, Vec2 size,
            Color colour) {
    Obj o = element(std::move(name), parent, kCentre, at, size);
    words(o, std::move(text), fontSize, colour);
    return o;
}

Obj button(std::string name, Obj parent, Vec2 anchor, Vec2 at, Vec2 size, std::string_view texture,
           std::function<void()> onClick) {
    Obj o = element(std::move(name), parent, anchor, at, size);
    picture(o, texture, kWhite, true);
    o->addButton().onClick = std::move(onClick);
    return o;
}

Obj roundButton(std::string name, Obj parent, Vec2 anchor, Vec2 at, float diameter,
                std::string_view glyph, std::function<void()> onClick) {
    const std::string glyphName = name + "Icon";
    Obj o = button(std::move(name), parent, anchor, at, {diameter, diameter}, "ui_button_round",
                   std::move(onClick));
    icon(glyphName, o, glyph, {0, 4}, {diameter * 0.56f, diameter * 0.56f});
    return o;
}

std::string indexed(const std::string& name, int i) {
    return name + "[" + std::to_string(i) + "]";
}

}  // namespace zv::kit
