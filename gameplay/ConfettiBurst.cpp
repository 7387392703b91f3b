/*
 * Throws a set of paper pieces from the object's position when it starts, then moves and fades
 * them by hand each frame until the burst's life is over. All pieces are made in start() and share
 * one age, so they fade together and go with the object. Reduced motion is read once, at the
 * start, and shapes the whole burst.
 */
#include "gameplay/ConfettiBurst.h"

#include <algorithm>
#include <cmath>

#include "gameplay/Comfort.h"
#include "platform/particles.h"
#include "platform/random.h"
#include "platform/time.h"

namespace zv {

void ConfettiBurst::start() {
    Particles& pieces = gameObject().addParticles();
    pieces.texture = pieceSheets;
    pieces.cells = sheetCount;
    pieces.colourCycle = rainbow;
    pieces.sortingOrder = 60;
    const Vec3 origin = gameObject().position();
    // Calmer confetti is fewer pieces, slower and turning less: still a celebration.
    const float lively = confettiLiveliness();
    // Reduced motion turns the default 50 pieces into 50 * 0.4 = 20.
    const int count = lively < 1 ? static_cast<int>(std::lround(pieceCount * lively)) : pieceCount;
    // The height of a throw grows with the square of its speed, so the root keeps the reach in
    // proportion: 0.4 gives about 0.63 of the speed and, air drag aside, 0.4 of the height.
    const float pace = std::sqrt(lively);
    for (int i = 0; i < count; ++i) {
        // Drawn in this order, so that a seed gives the same burst whatever else changes.
        const int sheet = Random::range(0, std::max(1, sheetCount));
        const float w = Random::range(minPieceSize.x, maxPieceSize.x);
        const float h = Random::range(minPieceSize.y, maxPieceSize.y);
        const Color colour =
            colours.empty() ? Color{} : colours[Random::range(0, static_cast<int>(colours.size()))];
        const float turn = Random::range(0.0f, 360.0f);
        const float angle = Random::range(-spreadDegrees, spreadDegrees);
        // The angle is turned away from the local up axis first and then taken into the world, so
        // rotating the burst object aims the whole fan.
        const Vec3 direction =
            gameObject().transformDirection(Quat::euler(0, 0, angle).rotate(Vec3{0, 1, 0}));
        const Vec3 velocity = direction * (Random::range(minSpeed, maxSpeed) * pace);
        pieces.add({origin.x, origin.y}, {velocity.x, velocity.y}, turn,
                   Random::range(-540.0f, 540.0f) * lively, {w, h}, colour, sheet);
    }
}

void ConfettiBurst::update() {
    const float dt = Time::deltaTime();
    age += dt;
    if (age >= lifeTime) {
        destroy(object());
        return;
    }
    // Paper is light: the air slows it quickly and it drifts down.
    const float drag = std::exp(-1.6f * dt);
    // Fully opaque for the first half of the life, then linear to nothing: with 1.8 s, the fade
    // begins at 0.9 s and stands at 0.5 at 1.35 s. It replaces the alpha of the piece's own
    // colour.
    const float fade = std::clamp(2.0f * (1.0f - age / lifeTime), 0.0f, 1.0f);
    Particles& p = *gameObject().particles();
    for (std::size_t i = 0; i < p.count(); ++i) {
        p.velocity[i] = p.velocity[i] * drag;
        p.velocity[i].y -= gravity * dt;
        p.position[i] = p.position[i] + p.velocity[i] * dt;
        p.angle[i] += p.spin[i] * dt;
        p.colour[i].a = fade;
    }
}

}  // namespace zv
