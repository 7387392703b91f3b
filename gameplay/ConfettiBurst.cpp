#include "gameplay/ConfettiBurst.h"

#include <cmath>

#include "gameplay/Comfort.h"
#include "platform/random.h"
#include "platform/time.h"

namespace zv {

void ConfettiBurst::start() {
    const Vec3 origin = gameObject().position();
    // Calmer confetti is fewer pieces, slower and turning less: still a celebration.
    const float lively = confettiLiveliness();
    const int count = lively < 1 ? static_cast<int>(std::lround(pieceCount * lively)) : pieceCount;
    const float pace = std::sqrt(lively);
    for (int i = 0; i < count; ++i) {
        Obj piece = createObject("confettiPiece", object());
        SpriteRenderer& s = piece->addSprite();
        s.texture = pieceTextures.empty()
                        ? 0
                        : pieceTextures[Random::range(0, static_cast<int>(pieceTextures.size()))];
        s.size = {Random::range(minPieceSize.x, maxPieceSize.x),
                  Random::range(minPieceSize.y, maxPieceSize.y)};
        s.color =
            colours.empty() ? Color{} : colours[Random::range(0, static_cast<int>(colours.size()))];
        s.colourCycle = rainbow;
        s.sortingOrder = 60;
        piece->setPosition(origin);
        piece->setEulerAngles({0, 0, Random::range(0.0f, 360.0f)});

        const float angle = Random::range(-spreadDegrees, spreadDegrees);
        const Vec3 direction =
            gameObject().transformDirection(Quat::euler(0, 0, angle).rotate(Vec3{0, 1, 0}));
        pieces.push_back({piece, direction * (Random::range(minSpeed, maxSpeed) * pace),
                          Random::range(-540.0f, 540.0f) * lively});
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
    const float fade = std::clamp(2.0f * (1.0f - age / lifeTime), 0.0f, 1.0f);
    for (Piece& p : pieces) {
        p.velocity = p.velocity * drag;
        p.velocity.y -= gravity * dt;
        p.object->setPosition(p.object->position() + p.velocity * dt);
        Vec3 turn = p.object->eulerAngles();
        turn.z += p.spin * dt;
        p.object->setEulerAngles(turn);
        p.object->sprite()->color.a = fade;
    }
}

}  // namespace zv
