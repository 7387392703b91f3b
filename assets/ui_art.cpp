// Interface art: panels, buttons and icons, smooth-edged so they stay crisp at any screen size.
// Glyph icons are white with a soft drop shadow so they read on any button colour.

#include <cmath>
#include <numbers>

#include "assets/canvas.h"
#include "assets/generate.h"

namespace zv::assets {

namespace {

// The drawing functions below place their shapes by fixed pixel positions on this square, with 48
// as the middle, so changing the size alone would leave the icons off centre.
constexpr int kIcon = 96;
constexpr float kPi = std::numbers::pi_v<float>;
const Rgba kWhite = hex(0xffffff), kShadow = hex(0x000000, 90), kInk = hex(0x2a2238);

// The area handed to fill() by glyph() and outlinedShape(), taken from the canvas so that both
// work at any size.
Box whole(const Canvas& c) {
    return {0, 0, float(c.width()), float(c.height())};
}

// A white glyph over its own shadow, three pixels lower.
template <class Sdf>
void glyph(Canvas& c, Sdf&& shape, Rgba colour = kWhite) {
    // Sampling the shape at y - 3 moves it down: what the glyph has at y = 46, the shadow has at
    // 49. The shadow goes first so that the glyph covers it, and a glyph needs three spare pixels
    // below it.
    c.fill(
        whole(c), [&](float x, float y) { return shape(x, y - 3); }, kShadow);
    c.fill(whole(c), shape, colour);
}

// A colourful shape with a dark rim, for icons that stand alone.
template <class Sdf, class Paint>
void outlinedShape(Canvas& c, Sdf&& shape, Paint&& paint, float rim = 4) {
    // Taking `rim` from a signed distance grows the shape by that many pixels. The ink goes down
    // first and the paint covers all but the grown part, so the shape must stay at least `rim`
    // pixels from the canvas edge: the coin's radius of 40 plus 4 reaches 44 of the 48 available.
    c.fill(
        whole(c), [&](float x, float y) { return shape(x, y) - rim; }, kInk);
    c.fill(whole(c), shape, paint);
}

// A paint that runs from `top` at y0 to `bottom` at y1 and holds the end colours beyond them. With
// 8 and 184, y = 96 gives an even mix. The ends must differ, as their difference is the divisor,
// and the colours are captured by value because the paint outlives this call.
auto vertical(Rgba top, Rgba bottom, float y0, float y1) {
    return [=](float, float y) {
        return mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f));
    };
}

// Panels and buttons are nine-slice images: their rounded corners keep their size however
// far the panel is stretched, and only the flat edges and the middle stretch.
engine::TextureData panel() {
    Canvas c(192, 192);
    // The shadow sits three pixels lower than the panel, and its bottom edge, 99 + 93 = 192, just
    // meets the end of the canvas.
    c.fill([](float x, float y) { return sdf::roundedBox(x, y, 96, 99, 93, 93, 34); },
           hex(0x000000, 80));
    c.fill([](float x, float y) { return sdf::roundedBox(x, y, 96, 96, 93, 93, 34); },
           hex(0x3c4a8a));
    // The face is five pixels smaller on each side than the shape beneath, which leaves that much
    // of the lighter blue as a rim. The gradient's ends, 8 and 184, are the face's own top and
    // bottom.
    c.fill([](float x, float y) { return sdf::roundedBox(x, y, 96, 96, 88, 88, 30); },
           vertical(hex(0x262e5a, 240), hex(0x161a38, 240), 8, 184));
    engine::TextureData t = c.texture("ui_panel");
    // The corners start at 3 and have a radius of 34, so they end at 37, inside the 48 pixels that
    // keep their size. A larger radius needs a larger border.
    t.border = 48;
    return t;
}

engine::TextureData button(const char* name, Rgba top, Rgba bottom) {
    Canvas c(256, 96);
    // The button's darker base reaches down to y = 94 and the face over it only to 84, so ten
    // pixels show as a lip below.
    c.fill([](float x, float y) { return sdf::roundedBox(x, y, 128, 50, 124, 44, 30); },
           shade(bottom, 0.6f));
    c.fill([](float x, float y) { return sdf::roundedBox(x, y, 128, 44, 124, 40, 28); },
           vertical(top, bottom, 4, 84));
    // A half-height equal to the radius gives the highlight fully round ends.
    c.fill([](float x, float y) { return sdf::roundedBox(x, y, 128, 22, 104, 10, 10); },
           hex(0xffffff, 70));
    engine::TextureData t = c.texture(name);
    // Covers the base's corners, which end at x = 34, and the highlight's round ends, which finish
    // there too. Of the 96 rows, two borders of 46 leave four to stretch.
    t.border = 46;
    return t;
}

engine::TextureData roundButton() {
    Canvas c(kIcon, kIcon);
    // Same build as button(): the base ends at y = 95 and the face at 88, leaving a lip of seven
    // pixels.
    c.fill([](float x, float y) { return sdf::circle(x, y, 48, 51, 44); }, hex(0x1a3a8a));
    c.fill([](float x, float y) { return sdf::circle(x, y, 48, 46, 42); },
           vertical(hex(0x6ac8ff), hex(0x2a6ad8), 4, 88));
    c.fill([](float x, float y) { return sdf::ellipse(x, y, 48, 24, 26, 12); }, hex(0xffffff, 70));
    return c.texture("ui_button_round");
}

engine::TextureData lock() {
    Canvas c(kIcon, kIcon);
    // Only the upper arc of the ring is wanted: below y = 44 a large distance counts as far
    // outside the shape. The legs carry on from the ring's sides, at x = 48 - 20 and 48 + 20.
    auto shackle = [](float x, float y) { return y > 44 ? 1e3f : sdf::ring(x, y, 48, 36, 20, 6); };
    auto shackleLegs = [&](float x, float y) {
        return sdf::unite(shackle(x, y), sdf::unite(sdf::segment(x, y, 28, 36, 28, 48, 6),
                                                    sdf::segment(x, y, 68, 36, 68, 48, 6)));
    };
    outlinedShape(c, shackleLegs, hex(0xc8ccd8));
    auto body = [](float x, float y) { return sdf::roundedBox(x, y, 48, 62, 32, 24, 8); };
    // Drawn after the shackle, so that the body, whose top is at y = 38, hides the ends of the
    // legs at 48.
    outlinedShape(c, body, vertical(hex(0xffd34a), hex(0xe09a18), 38, 86));
    c.fill(
        [](float x, float y) {
            return sdf::unite(sdf::circle(x, y, 48, 58, 7),
                              sdf::segment(x, y, 48, 60, 48, 72, 3.5f));
        },
        kInk);
    return c.texture("ui_lock");
}

engine::TextureData coinIcon() {
    Canvas c(kIcon, kIcon);
    outlinedShape(
        c, [](float x, float y) { return sdf::circle(x, y, 48, 48, 40); }, hex(0xe09a18));
    // The face is smaller than the disc and shifted two pixels up and left, so the darker edge is
    // thin at the top left (2 pixels) and thick at the bottom right (6), as if the coin had depth.
    c.fill([](float x, float y) { return sdf::circle(x, y, 46, 46, 36); },
           vertical(hex(0xfff08a), hex(0xffb41a), 10, 82));
    c.fill([](float x, float y) { return sdf::ring(x, y, 47, 47, 27, 2.5f); }, hex(0xd88a10));
    // The darker star lies one pixel right of and two below the pale one that follows, and shows
    // as its shadow.
    c.fill([](float x, float y) { return sdf::star(x, y, 47, 49, 20, 0.45f); }, hex(0xd88a10));
    c.fill([](float x, float y) { return sdf::star(x, y, 46, 47, 20, 0.45f); }, hex(0xfff6c0));
    return c.texture("ui_coin");
}

// Two circles for the lobes joined to a triangle for the point, all in proportion to `s`. For s =
// 34 at (48, 46) the lobes have a radius of 18.7 and centres at x = 31 and 65, and the tip falls
// at y = 81.7. The triangle's top corners lie close to the lobes' outer sides, so the factors must
// change together.
float heartShape(float x, float y, float cx, float cy, float s) {
    const float lobes = std::min(sdf::circle(x, y, cx - s * 0.5f, cy - s * 0.3f, s * 0.55f),
                                 sdf::circle(x, y, cx + s * 0.5f, cy - s * 0.3f, s * 0.55f));
    const float point = sdf::triangle(x, y, cx - s * 1.02f, cy - s * 0.12f, cx + s * 1.02f,
                                      cy - s * 0.12f, cx, cy + s * 1.05f);
    return std::min(lobes, point);
}

engine::TextureData heart() {
    Canvas c(kIcon, kIcon);
    outlinedShape(
        c, [](float x, float y) { return heartShape(x, y, 48, 46, 34); },
        vertical(hex(0xff5a6a), hex(0xd0142e), 12, 84));
    c.fill([](float x, float y) { return sdf::ellipse(x, y, 32, 30, 9, 6); }, hex(0xffffff, 170));
    return c.texture("ui_heart");
}

engine::TextureData check() {
    Canvas c(kIcon, kIcon);
    outlinedShape(
        c, [](float x, float y) { return sdf::circle(x, y, 48, 48, 38); },
        vertical(hex(0x7ae85a), hex(0x2a9a3a), 10, 86), 3);
    // The two strokes share the point (43, 63), so the tick has no gap at its elbow.
    glyph(c, [](float x, float y) {
        return std::min(sdf::segment(x, y, 30, 50, 43, 63, 6),
                        sdf::segment(x, y, 43, 63, 67, 35, 6));
    });
    return c.texture("ui_check");
}

// The outline's radius swings between r and 1.28 r as the angle goes round, with a hole of 0.38 r
// in the middle: for r = 30, from 30 to 38.4 around a hole of 11.4. `teeth` has to be whole for
// the outline to join where atan2 jumps from pi to -pi. The value is measured along the radius, so
// on the steep sides of the teeth it is not the exact distance.
float gearShape(float x, float y, float cx, float cy, float r, int teeth) {
    const float dx = x - cx, dy = y - cy, angle = std::atan2(dy, dx);
    // The cosine peaks once per tooth. Multiplying by 2.5 before the clamp flattens it wherever it
    // passes 0.4 either way, which makes flat tops and valleys with short slopes between; the rest
    // maps -1..1 to 0..1.
    const float tooth = std::clamp(std::cos(angle * teeth) * 2.5f, -1.0f, 1.0f) * 0.5f + 0.5f;
    const float outer = sdf::length(dx, dy) - (r + r * 0.28f * tooth);
    return sdf::subtract(outer, sdf::circle(x, y, cx, cy, r * 0.38f));
}

engine::TextureData gear() {
    Canvas c(kIcon, kIcon);
    // Centred at 46 rather than 48 to allow for the shadow: the teeth reach y = 84.4 and their
    // shadow 87.4.
    glyph(c, [](float x, float y) { return gearShape(x, y, 48, 46, 30, 8); });
    return c.texture("ui_gear");
}

engine::TextureData closeIcon() {
    Canvas c(kIcon, kIcon);
    glyph(c, [](float x, float y) {
        return std::min(sdf::segment(x, y, 26, 24, 70, 68, 8),
                        sdf::segment(x, y, 70, 24, 26, 68, 8));
    });
    return c.texture("ui_close");
}

engine::TextureData play() {
    Canvas c(kIcon, kIcon);
    // The - 4 grows the triangle by four pixels, which puts its left edge at x = 28.
    glyph(c, [](float x, float y) { return sdf::triangle(x, y, 32, 22, 32, 70, 72, 46) - 4; });
    return c.texture("ui_play");
}

// A hand with the index finger pointing up, as if about to tap the screen.
engine::TextureData hand() {
    Canvas c(kIcon, kIcon);
    // All the parts join into one distance before the rim is added, so the ink follows the outline
    // of the whole hand and draws no lines between the fingers.
    auto shape = [](float x, float y) {
        float d = sdf::segment(x, y, 44, 18, 44, 52, 8);             // index finger
        d = std::min(d, sdf::roundedBox(x, y, 52, 66, 20, 18, 10));  // palm
        // Two folded fingers, which start at y = 50 and 54, well below the index finger's 18.
        d = std::min(d, sdf::segment(x, y, 58, 50, 58, 56, 7));
        d = std::min(d, sdf::segment(x, y, 68, 54, 68, 60, 6.5f));
        d = std::min(d, sdf::segment(x, y, 34, 62, 26, 52, 6.5f));  // thumb
        return d;
    };
    outlinedShape(c, shape, vertical(hex(0xffe2c0), hex(0xf0b888), 10, 86), 3.5f);
    // The fingernail.
    c.fill([](float x, float y) { return sdf::roundedBox(x, y, 44, 17, 4, 5, 3); },
           hex(0xffffff, 160));
    return c.texture("ui_hand");
}

engine::TextureData starIcon() {
    Canvas c(kIcon, kIcon);
    outlinedShape(
        c, [](float x, float y) { return sdf::star(x, y, 48, 50, 40, 0.48f) + 1; },
        vertical(hex(0xfff07a), hex(0xffaa1a), 10, 86), 3.5f);
    c.fill([](float x, float y) { return sdf::ellipse(x, y, 42, 38, 6, 4); }, hex(0xffffff, 170));
    return c.texture("ui_star");
}

// The track and its filling share one canvas size, so that they line up when drawn over the same
// rectangle: the filling is inset by four pixels, just within the track's rim of three. No border
// is set here, unlike in panel() and button().
engine::TextureData bar(const char* name, bool fill) {
    Canvas c(256, 32);
    if (fill) {
        c.fill([](float x, float y) { return sdf::roundedBox(x, y, 128, 16, 124, 12, 12); },
               vertical(hex(0xffffff), hex(0xdcdcdc), 4, 28));
        c.fill([](float x, float y) { return sdf::roundedBox(x, y, 128, 10, 116, 3, 3); },
               hex(0xffffff));
    } else {
        c.fill([](float x, float y) { return sdf::roundedBox(x, y, 128, 16, 128, 16, 16); },
               hex(0x4a5a9a));
        c.fill([](float x, float y) { return sdf::roundedBox(x, y, 128, 16, 125, 13, 13); },
               hex(0x10142a, 235));
    }
    return c.texture(name);
}

engine::TextureData block() {
    Canvas c(kIcon, kIcon);
    outlinedShape(
        c, [](float x, float y) { return sdf::circle(x, y, 48, 48, 38); },
        vertical(hex(0xff5a4a), hex(0xc01a1a), 10, 86), 3);
    glyph(c, [](float x, float y) { return sdf::roundedBox(x, y, 48, 48, 24, 7, 3); });
    return c.texture("ui_block");
}

// A step still to come on the progress bar: an open ring around a small dot.
engine::TextureData step() {
    Canvas c(kIcon, kIcon);
    // Drawn by hand instead of through glyph(), so that only the ring casts a shadow, at the same
    // three pixels lower.
    c.fill([](float x, float y) { return sdf::ring(x, y, 48, 51, 33, 7); }, kShadow);
    c.fill([](float x, float y) { return sdf::ring(x, y, 48, 48, 33, 7); }, kWhite);
    c.fill([](float x, float y) { return sdf::circle(x, y, 48, 48, 10); }, kWhite);
    return c.texture("ui_step");
}

// The box and the cone overlap between x = 22 and 33, so they join as one shape. sound() uses it
// for both states.
float speaker(float x, float y) {
    return std::min(sdf::roundedBox(x, y, 24, 48, 9, 11, 2),
                    sdf::triangle(x, y, 22, 48, 46, 22, 46, 74) - 1.5f);
}

engine::TextureData sound(bool on) {
    Canvas c(kIcon, kIcon);
    glyph(c, [on](float x, float y) {
        float d = speaker(x, y);
        if (on) {
            for (float r : {16.0f, 30.0f}) {
                const float arc = sdf::ring(x, y, 46, 48, r, 3.5f);
                // The larger of two distances keeps only what lies in both shapes: here the ring
                // and a wedge that opens to the right from (46, 48). Straight right, at (76, 48),
                // the wedge gives -33 and the ring shows; straight up, at (46, 18), it gives 30
                // and the ring is cut.
                d = std::min(d, std::max(arc, std::abs(y - 48) - (x - 46) * 1.1f));
            }
        } else {
            d = std::min(
                {d, sdf::segment(x, y, 58, 36, 80, 60, 5), sdf::segment(x, y, 80, 36, 58, 60, 5)});
        }
        return d;
    });
    return c.texture(on ? "ui_sound_on" : "ui_sound_off");
}

engine::TextureData vibrate() {
    Canvas c(kIcon, kIcon);
    glyph(c, [](float x, float y) {
        // The screen is cut out of the body and sits two pixels high, so the phone has a thicker
        // edge at the bottom (11 pixels) than at the top (7).
        float d = sdf::subtract(sdf::roundedBox(x, y, 48, 48, 17, 30, 6),
                                sdf::roundedBox(x, y, 48, 46, 11, 21, 2));
        for (float side : {-1.0f, 1.0f}) {
            // `side` mirrors the zigzag: its inner and outer turns are at x = 22 and 14 on the
            // left, 74 and 82 on the right.
            const float x0 = 48 + side * 26, x1 = 48 + side * 34;
            d = std::min(
                {d, sdf::segment(x, y, x0, 30, x1, 40, 3), sdf::segment(x, y, x1, 40, x0, 50, 3),
                 sdf::segment(x, y, x0, 50, x1, 60, 3), sdf::segment(x, y, x1, 60, x0, 68, 3)});
        }
        return d;
    });
    return c.texture("ui_vibrate");
}

engine::TextureData palette() {
    Canvas c(kIcon, kIcon);
    outlinedShape(
        c,
        [](float x, float y) {
            // The thumb hole is part of the shape, so the rim grows into it as well: the ink fills
            // it from a radius of 8 down to 5, and the middle stays clear.
            return sdf::subtract(sdf::ellipse(x, y, 48, 48, 40, 34), sdf::circle(x, y, 62, 64, 8));
        },
        vertical(hex(0xf8dcaa), hex(0xd8a868), 12, 84), 3);
    const struct {
        float x, y;
        Rgba colour;
    } dots[] = {{30, 40, hex(0xf03a3a)},
                {46, 28, hex(0xffd23a)},
                {64, 32, hex(0x3ad05a)},
                {72, 48, hex(0x3a7af0)},
                {30, 60, hex(0xb04af0)}};
    for (const auto& dot : dots) {
        c.fill([&](float x, float y) { return sdf::circle(x, y, dot.x, dot.y, 7); }, dot.colour);
    }
    return c.texture("ui_palette");
}

engine::TextureData map() {
    Canvas c(kIcon, kIcon);
    // Three folds, alternately lit and shaded, leaning like a paper map.
    const Rgba folds[3] = {hex(0xf0e0b0), hex(0xc8b480), hex(0xf0e0b0)};
    for (int i = 0; i < 3; ++i) {
        // Each fold is 23 wide and its top slopes by 0.26 a pixel, about 6 in all, which is why
        // the middle one starts 6 lower. The tops run 18 to 24, 24 to 18 and 18 to 24, so
        // neighbours meet at the creases. Width, slope and lift have to change together.
        const float x0 = 14 + i * 23, x1 = x0 + 23, lift = i % 2 ? 6.0f : 0.0f;
        auto fold = [=](float x, float y) {
            const float top = 18 + lift + (x - x0) * (i % 2 ? -0.26f : 0.26f);
            // Inside only where all four edge distances are negative. The bottom edge follows the
            // top one 56 pixels lower, so it slants the same way.
            return std::max({x0 - x, x - x1, top - y, y - (top + 56)});
        };
        // Going left to right, the rim of each new fold covers the last 2.5 pixels of the one
        // before, which draws the crease.
        outlinedShape(c, fold, folds[i], 2.5f);
    }
    c.fill(
        [](float x, float y) {
            return std::min({sdf::segment(x, y, 24, 64, 36, 50, 2.5f),
                             sdf::segment(x, y, 44, 46, 54, 56, 2.5f)});
        },
        hex(0xe03a3a));
    // The pin: a round head and a triangle with its tip at (68, 56). The white dot that follows is
    // painted on, not cut out.
    c.fill(
        [](float x, float y) {
            return std::min(sdf::circle(x, y, 68, 36, 9),
                            sdf::triangle(x, y, 60, 40, 76, 40, 68, 56));
        },
        hex(0xe03a3a));
    c.fill([](float x, float y) { return sdf::circle(x, y, 68, 36, 3.5f); }, kWhite);
    return c.texture("ui_map");
}

// A shirt: the wardrobe of skins.
engine::TextureData skin() {
    Canvas c(kIcon, kIcon);
    glyph(c, [](float x, float y) {
        float d = sdf::roundedBox(x, y, 48, 54, 20, 26, 4);
        d = std::min(
            {d, sdf::segment(x, y, 34, 32, 18, 48, 8), sdf::segment(x, y, 62, 32, 78, 48, 8)});
        // The neck is cut after the sleeves are joined on, so they cannot fill it in. The circle
        // reaches y = 33 and the shirt's top is at 28, which makes it five pixels deep.
        return sdf::subtract(d, sdf::circle(x, y, 48, 24, 9));
    });
    return c.texture("ui_skin");
}

engine::TextureData share() {
    Canvas c(kIcon, kIcon);
    glyph(c, [](float x, float y) {
        // The lines end at the centres of the dots, so no gap can show between them.
        return std::min({sdf::circle(x, y, 66, 26, 10), sdf::circle(x, y, 30, 48, 10),
                         sdf::circle(x, y, 66, 70, 10), sdf::segment(x, y, 30, 48, 66, 26, 3.5f),
                         sdf::segment(x, y, 30, 48, 66, 70, 3.5f)});
    });
    return c.texture("ui_share");
}

engine::TextureData mail() {
    Canvas c(kIcon, kIcon);
    glyph(c, [](float x, float y) { return sdf::roundedBox(x, y, 48, 48, 34, 24, 5); });
    // The flap is only a grey line over the white envelope, with no shadow of its own.
    c.fill(
        [](float x, float y) {
            return std::min(sdf::segment(x, y, 18, 28, 48, 52, 3),
                            sdf::segment(x, y, 48, 52, 78, 28, 3));
        },
        hex(0x8a8aa8));
    return c.texture("ui_mail");
}

// A flower that turns slowly behind titles and rewards.
engine::TextureData ornament() {
    Canvas c(128, 128);
    auto petals = [](float x, float y) {
        const float dx = x - 64, dy = y - 64, angle = std::atan2(dy, dx);
        // The absolute value of cos(4 * angle) peaks eight times in a turn, giving eight petals
        // with a radius between 40 and 58. The + 2 in the fill below trims that to 38 and 56,
        // clear of the canvas edge at 64.
        return sdf::length(dx, dy) - (40 + 18 * std::abs(std::cos(angle * 4)));
    };
    c.fill([&](float x, float y) { return petals(x, y) + 2; },
           [](float x, float y) {
               const float t = sdf::length(x - 64, y - 64) / 60;
               return mix(hex(0xffe07a, 230), hex(0xff7ab0, 200), std::clamp(t, 0.0f, 1.0f));
           });
    c.fill([](float x, float y) { return gearShape(x, y, 64, 64, 26, 12); }, hex(0xffffff, 120));
    // Covers the hole that gearShape() leaves, whose radius is 26 * 0.38, just under 10.
    c.fill([](float x, float y) { return sdf::circle(x, y, 64, 64, 14); }, hex(0xffb42a));
    return c.texture("ui_ornament");
}

engine::TextureData video() {
    Canvas c(kIcon, kIcon);
    outlinedShape(
        c,
        [](float x, float y) {
            // The lens is a triangle whose point, at x = 64, lies inside the body, which ends at
            // 68, so the two join.
            return std::min(sdf::roundedBox(x, y, 40, 50, 28, 22, 6),
                            sdf::triangle(x, y, 64, 50, 86, 32, 86, 68) - 1);
        },
        vertical(hex(0xb07aff), hex(0x6a3ad0), 24, 76), 3);
    glyph(c, [](float x, float y) { return sdf::triangle(x, y, 32, 38, 32, 62, 52, 50) - 2; });
    return c.texture("ui_video");
}

engine::TextureData shadow() {
    Canvas c(128, 48);
    c.fill([](float x, float y) { return sdf::ellipse(x, y, 64, 24, 62, 22); },
           [](float x, float y) {
               // Dividing by the half-axes makes t 0 at the centre and 1 all along the ellipse's
               // edge. Opacity falls from 150 through 75 halfway to 0 there, so no outline shows.
               // The clamp keeps a point just outside from giving a negative number, which must
               // not be converted to an unsigned byte.
               const float t = sdf::length((x - 64) / 62, (y - 24) / 22);
               return hex(0x000000, std::uint8_t(150 * std::clamp(1 - t, 0.0f, 1.0f)));
           });
    return c.texture("ui_shadow");
}

}  // namespace

// Building the list draws nothing: each entry makes one texture when it is called, so a caller can
// spread the work out. A new drawing has to be added here for makeInterfaceArt() to include it.
std::vector<TextureMaker> interfaceArtMakers() {
    return {
        panel,
        [] { return button("ui_button", hex(0xffd84a), hex(0xff8a1a)); },
        [] { return button("ui_button_green", hex(0x8af06a), hex(0x28a040)); },
        [] { return button("ui_button_red", hex(0xff7a6a), hex(0xd02a2a)); },
        roundButton,
        lock,
        coinIcon,
        heart,
        check,
        gear,
        closeIcon,
        play,
        hand,
        starIcon,
        [] { return bar("ui_bar", false); },
        [] { return bar("ui_bar_fill", true); },
        block,
        step,
        [] { return sound(true); },
        [] { return sound(false); },
        vibrate,
        palette,
        map,
        skin,
        share,
        mail,
        ornament,
        video,
        shadow,
    };
}

// Draws everything in one go, in the order of the list.
std::vector<engine::TextureData> makeInterfaceArt() {
    std::vector<engine::TextureData> out;
    for (const TextureMaker& make : interfaceArtMakers()) out.push_back(make());
    return out;
}

}  // namespace zv::assets
