#include "scenes/ui_kit.h"

#include <utility>

#include "platform/script.h"
#include "platform/sprite.h"
#include "platform/text.h"

namespace zv::kit {

namespace {

class FirstOpenBuild : public Script {
  public:
    std::function<void()> build;
    void onEnable() override {
        if (build) std::exchange(build, {})();
    }
};

}  // namespace

void onFirstOpen(Obj panel, std::function<void()> build) {
    panel->addScript<FirstOpenBuild>().build = std::move(build);
}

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

Obj backing(std::string name, Obj parent, Color colour, bool catchesPresses) {
    Obj o = cover(std::move(name), parent);
    picture(o, "", colour, catchesPresses);
    return o;
}

Obj modal(std::string name, Obj parent, Color colour) {
    return backing(std::move(name), parent, colour, true);
}

Obj centredPanel(std::string name, Obj parent, Vec2 size, Vec2 at) {
    Obj o = element(std::move(name), parent, kCentre, at, size);
    picture(o, "ui_panel", kWhite, true);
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

Obj image(std::string name, Obj parent, Vec2 anchor, Vec2 at, Vec2 size, std::string_view texture,
          Color colour) {
    Obj o = element(std::move(name), parent, anchor, at, size);
    picture(o, texture, colour);
    return o;
}

Obj label(std::string name, Obj parent, Vec2 anchor, Vec2 at, Vec2 size, std::string text,
          float fontSize, Color colour, TextAlign alignment) {
    Obj o = element(std::move(name), parent, anchor, at, size);
    words(o, std::move(text), fontSize, colour, alignment);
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

Obj wideButton(std::string name, Obj parent, Vec2 at, Vec2 size, const char* texture,
               std::string label, bool video, std::function<void()> onClick) {
    const std::string base = name;
    Obj o = button(std::move(name), parent, kCentre, at, size, texture, std::move(onClick));
    const float labelShift = video ? size.y * 0.4f : 0;
    caption(base + "Label", o, std::move(label), size.y * (video ? 0.3f : 0.36f), {labelShift, 6},
            {size.x - 2 * labelShift - 40, size.y * 0.6f});
    if (video)
        icon(base + "VideoIcon", o, "ui_video", {-size.x / 2 + size.y * 0.55f, 6},
             {size.y * 0.52f, size.y * 0.52f});
    return o;
}

Obj textButton(std::string name, Obj parent, Vec2 at, Vec2 size, std::string_view texture,
               std::string label, std::function<void()> onClick) {
    const std::string labelName = name + "Label";
    Obj o = button(std::move(name), parent, kCentre, at, size, texture, std::move(onClick));
    caption(labelName, o, std::move(label), size.y * 0.4f, {0, 6}, {size.x - 40, size.y * 0.6f});
    return o;
}

std::pair<Obj, Obj> switchFaces(Obj panel, const std::string& onName, const std::string& offName,
                                std::function<void()> onTap, std::function<void()> offTap, Vec2 at,
                                Vec2 size, const char* onGlyph, const char* offGlyph) {
    Obj on = button(onName, panel, kBottom, at, size, "ui_button_green", std::move(onTap));
    Obj off = button(offName, panel, kBottom, at, size, "ui_button_red", std::move(offTap));
    const Vec2 glyph{size.y * 0.6f, size.y * 0.6f};
    if (onGlyph) {
        icon(onName + "Icon", on, onGlyph, {0, 4}, glyph);
        icon(offName + "Icon", off, offGlyph, {0, 4}, glyph);
    } else {
        caption(onName + "Label", on, tr("ON"), size.y * 0.45f, {0, 4}, size);
        caption(offName + "Label", off, tr("OFF"), size.y * 0.45f, {0, 4}, size);
    }
    off->setActive(false);
    return {on, off};
}

ScreenFrame screenFrame(Obj screen, const std::string& title, const std::string& closeName,
                        std::function<void()> close) {
    screen->rect()->layer = CanvasLayer::Screens;
    Obj panel = centredPanel(screen->name() + "Panel", screen, {1560, 980});
    label(screen->name() + "Title", panel, kTop, {0, -75}, {900, 110}, title, 84, kGold);
    Obj closeBtn = button(closeName, panel, kTopLeft, {80, -75}, {130, 130}, "ui_button_red",
                          std::move(close));
    closeBtn->button()->backButton = true;
    icon(closeName + "Icon", closeBtn, "ui_close", {0, 4}, {76, 76});
    screen->setActive(false);
    return {panel, closeBtn};
}

Gradient4 titleGradient(Color top, Color bottom) {
    return {true, top, top, bottom, bottom};
}

Gradient4 gameNameGradient() {
    return titleGradient(Color::rgb(255, 246, 170), Color::rgb(255, 140, 40));
}

Obj gameName(std::string name, Obj parent, Vec2 anchor, Vec2 at, Vec2 size, float fontSize,
             Color tint) {
    Obj o = element(std::move(name), parent, anchor, at, size);
    words(o, "ZARVELLA", fontSize, tint).gradient = gameNameGradient();
    return o;
}

std::string indexed(const std::string& name, int i) {
    return name + "[" + std::to_string(i) + "]";
}

}  // namespace zv::kit
