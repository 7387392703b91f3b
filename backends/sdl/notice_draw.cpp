/*
 * Builds a message box or a waiting sign from the overlay helpers' shapes and keeps no state of
 * its own. Later shapes cover earlier ones, so the backgrounds are added first and the text last.
 */
#include "backends/sdl/notice_draw.h"

#include <algorithm>

#include "backends/sdl/overlay_draw.h"

namespace zv::desktop {

void drawNotice(engine::DrawList& list, const engine::Font* font, const Notices& notices) {
    const Notice* notice = notices.showing();
    if (!notice || !font) return;
    // A long line (a file's path) is drawn smaller, to stay on the screen.
    const float width = font->measure(notice->text, 48).x;
    // A text 3440 wide at 48 gets 48 * 1720 / 3440 = 24. It is then measured again, because the
    // boxes below are built around the final size.
    const float size = width > 1720 ? 48 * 1720 / width : 48;
    const Vec2 text = font->measure(notice->text, size);
    if (notice->leaves) {
        addRect(list, {0, 0, kCanvasWidth, kCanvasHeight}, Color{0.02f, 0.02f, 0.08f, 0.7f});
        const Rect box{(kCanvasWidth - text.x) / 2 - 80, (kCanvasHeight - text.y) / 2 - 70,
                       text.x + 160, text.y + 140};
        addRect(list, box, Color::rgb(30, 34, 86));
        addRect(list, {box.x, box.y, box.w, 6}, Color::rgb(255, 214, 90));
        addRect(list, {box.x, box.y + box.h - 6, box.w, 6}, Color::rgb(255, 214, 90));
        addText(list, font, notice->text, box, size, TextAlign::MiddleCenter, Color{1, 1, 1, 1});
        return;
    }
    // Full strength until half a second is left, then falling evenly: 0.25 s left gives 0.5.
    const float alpha = static_cast<float>(std::min(notices.left() / 0.5, 1.0));
    const Rect box{(kCanvasWidth - text.x) / 2 - 40, kCanvasHeight - 160 - text.y, text.x + 80,
                   text.y + 40};
    addRect(list, box, Color{0.05f, 0.05f, 0.1f, 0.85f * alpha});
    addText(list, font, notice->text, box, size, TextAlign::MiddleCenter, Color{1, 1, 1, alpha});
}

void drawWaiting(engine::DrawList& list, const engine::Font* font, double waited) {
    const Rect box{kCanvasWidth - 560, kCanvasHeight - 120, 520, 84};
    addRect(list, box, Color{0.05f, 0.05f, 0.1f, 0.85f});
    // One full turn a second: 0.25 s of waiting turns it by 90 degrees.
    addSquare(list, {box.x + 48, box.y + box.h / 2}, 34, float(waited) * 360,
              Color::rgb(255, 214, 90));
    addText(list, font, "checking connection", {box.x + 90, box.y, box.w - 110, box.h}, 40,
            TextAlign::MiddleLeft, Color{1, 1, 1, 1});
}

}  // namespace zv::desktop
