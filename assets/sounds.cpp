// One-shot sound effects. Each is a short list of tones: clicks are short, explosions noisy
// with a long fall, coins bright two-tone chimes, losses a falling phrase.

#include <vector>

#include "assets/generate.h"
#include "assets/synth.h"

namespace zv::assets {

namespace {

using enum Wave;

// Loudness targets, LUFS over the loudest 400 ms of the clip as the speakers give it, set for the
// volumes the clips are played at so that the play music sits at about -24 LUFS: interface sounds
// (1.0) 2 LU over it, the play events of the music's source (0.4) 5 LU over it and damage 6, the
// dragon's shots (0.1 each) as loud as the ceiling allows, which keeps them under it.
constexpr float kInterface = -22;
// A source volume of 0.4 takes off about 8 dB, so -11 is heard at about -19 LUFS, 5 LU over the
// music's -24.
constexpr float kPlayEvent = -11;
// By the same sum, -10 less 8 dB is heard at about -18 LUFS, one LU above the other play events.
constexpr float kDamage = -10;
// A source volume of 0.1 takes off 20 dB, so a shot that reached -4 would be heard at -24 LUFS,
// level with the music; it is the ceiling that holds it lower.
constexpr float kShot = -4;
// Interface sounds stay under -6 dBFS: two of them at once over the music still leave room.
constexpr float kInterfaceCeiling = 0.5f;

// One clip as data. render mixes the tones into one buffer and then levels the whole to the
// target, so the tones' volumes chiefly set their balance against each other, not how loud the
// clip ends up.
struct Effect {
    // Points at a string literal in the table, so it stays valid when the Effect is copied, moved
    // or destroyed.
    const char* name;
    // Also picks the peak ceiling: render compares this with kInterface, so giving an effect that
    // target gives it the lower ceiling too.
    float lufs;
    // A tone starts at its own `at`, not after the one listed before it, so tones can overlap as
    // chords or layers.
    std::vector<Tone> tones;
};

// A plucked note: quick rise, then a fall with the given time constant.
Tone pluck(Wave wave, float at, float length, float hz, float decay, float volume = 1) {
    // With sustain at 0 the decay alone shapes the note: a decay of 0.05 s leaves about 37% after
    // 0.05 s and 5% after 0.15 s. The quarter duty gives square plucks a thinner, brighter sound
    // than an even square. Designated initialisers, here and in the table, have to keep the order
    // in which Tone declares its members.
    return {.wave = wave,
            .at = at,
            .length = length,
            .hz = hz,
            .volume = volume,
            .attack = 0.003f,
            .decay = decay,
            .sustain = 0,
            .release = 0.02f,
            .duty = 0.25f};
}

// Noise that falls from a bright hiss to a low rumble: the body of every explosion.
Tone burst(float at, float length, float fromHz, float toHz, float decay, float volume = 1) {
    // The fall comes from the arguments alone: nothing here checks that `toHz` is below `fromHz`.
    // The noise in puck_release, which rises from 2000 to 9000 with a slower attack, is written
    // out as a Tone instead.
    return {.wave = Noise,
            .at = at,
            .length = length,
            .hz = fromHz,
            .toHz = toHz,
            .volume = volume,
            .attack = 0.002f,
            .decay = decay,
            .sustain = 0,
            .release = 0.05f};
}

// A falling sine: the thump under an explosion or a hit.
Tone thump(float at, float length, float fromHz, float toHz, float volume = 1) {
    // The decay is tied to the length, which is why there is no argument for it: a 0.9 s thump
    // decays with 0.3 s, three time constants, so about a twentieth is left at its end for the
    // release to fade out.
    return {.wave = Sine,
            .at = at,
            .length = length,
            .hz = fromHz,
            .toHz = toHz,
            .volume = volume,
            .attack = 0.002f,
            .decay = length / 3,
            .sustain = 0,
            .release = 0.03f};
}

// C5 = 72: notes are named by their MIDI numbers to keep the chords readable.
float n(int midi) {
    // One step is a semitone, so n(72), n(76) and n(79) are C5, E5 and G5, a major chord, and
    // adding 12 doubles the frequency.
    return noteHz(midi);
}

// A puff that falls from `hz` to three eighths of it, over a hiss from `hissHz` down.
Effect shot(const char* name, float hz, float hissHz) {
    return {name,
            kShot,
            {{.wave = Triangle,
              .length = 0.06f,
              .hz = hz,
              .toHz = hz * 0.375f,
              .attack = 0.002f,
              .decay = 0.018f,
              .sustain = 0,
              .release = 0.015f},
             burst(0, 0.04f, hissHz, hissHz / 3, 0.01f, 0.25f)}};
}

std::vector<Effect> effects() {
    return {
        {"ButtonClick",
         kInterface,
         {pluck(Square, 0, 0.045f, 1400, 0.012f), pluck(Sine, 0, 0.04f, 2600, 0.008f, 0.5f)}},
        {"CloseBtn",
         kInterface,
         {{.wave = Triangle,
           .length = 0.09f,
           .hz = 900,
           .toHz = 420,
           .attack = 0.002f,
           .decay = 0.03f,
           .sustain = 0,
           .release = 0.02f}}},
        {"ConfettiExplosion",
         kInterface,
         {burst(0, 0.45f, 8000, 2500, 0.09f), thump(0, 0.15f, 240, 90, 0.6f),
          pluck(Sine, 0.06f, 0.12f, n(96), 0.03f, 0.35f),
          pluck(Sine, 0.11f, 0.12f, n(100), 0.03f, 0.3f),
          pluck(Sine, 0.17f, 0.12f, n(103), 0.03f, 0.3f),
          pluck(Sine, 0.24f, 0.14f, n(98), 0.03f, 0.25f),
          pluck(Sine, 0.3f, 0.16f, n(105), 0.04f, 0.2f)}},
        {"SkinUnlock",
         kInterface,
         {pluck(Square, 0, 0.14f, n(72), 0.06f, 0.7f),
          pluck(Square, 0.08f, 0.14f, n(76), 0.06f, 0.7f),
          pluck(Square, 0.16f, 0.14f, n(79), 0.06f, 0.7f),
          pluck(Square, 0.24f, 0.5f, n(84), 0.16f, 0.8f),
          {.wave = Sine,
           .at = 0.24f,
           .length = 0.6f,
           .hz = n(96),
           .volume = 0.35f,
           .decay = 0.2f,
           .sustain = 0,
           .release = 0.1f,
           .vibratoHz = 7,
           .vibratoSemitones = 0.3f}}},
        {"ExplotionLite",
         kInterface,
         {burst(0, 0.45f, 7000, 900, 0.12f), thump(0, 0.25f, 130, 50, 0.8f)}},
        {"CoinCollect",
         kInterface,
         {pluck(Square, 0, 0.07f, n(83), 0.05f, 0.8f), pluck(Square, 0.07f, 0.3f, n(88), 0.09f)}},
        {"PlayerInit",
         kInterface,
         {{.wave = Triangle,
           .length = 0.35f,
           .hz = 260,
           .toHz = 1100,
           .attack = 0.02f,
           .decay = 0.2f,
           .sustain = 0.3f,
           .release = 0.08f},
          {.wave = Sine,
           .at = 0.05f,
           .length = 0.3f,
           .hz = 520,
           .toHz = 2200,
           .volume = 0.4f,
           .decay = 0.12f,
           .sustain = 0,
           .release = 0.08f}}},
        {"NotEnoughCoins",
         kInterface,
         {{.wave = Square,
           .length = 0.12f,
           .hz = 210,
           .volume = 0.8f,
           .release = 0.03f,
           .lowpassHz = 2500},
          {.wave = Square,
           .at = 0.16f,
           .length = 0.2f,
           .hz = 160,
           .volume = 0.8f,
           .release = 0.05f,
           .lowpassHz = 2500}}},
        {"PlayerCollect",
         kInterface,
         {{.wave = Triangle,
           .length = 0.14f,
           .hz = 660,
           .toHz = 1320,
           .decay = 0.06f,
           .sustain = 0.2f,
           .release = 0.03f},
          pluck(Sine, 0.05f, 0.12f, 1980, 0.04f, 0.4f)}},
        {"BallPop",
         kInterface,
         {{.wave = Sine,
           .length = 0.07f,
           .hz = 380,
           .toHz = 1300,
           .attack = 0.001f,
           .decay = 0.025f,
           .sustain = 0,
           .release = 0.01f},
          burst(0, 0.03f, 16000, 8000, 0.006f, 0.4f)}},
        {"BallDie",
         kInterface,
         {{.wave = Square,
           .length = 0.45f,
           .hz = 620,
           .toHz = 90,
           .volume = 0.7f,
           .decay = 0.2f,
           .sustain = 0.2f,
           .release = 0.06f,
           .lowpassHz = 3000}}},
        {"LevelComplete",
         kInterface,
         {pluck(Square, 0, 0.16f, n(72), 0.08f, 0.6f),
          pluck(Square, 0.13f, 0.16f, n(76), 0.08f, 0.6f),
          pluck(Square, 0.26f, 0.16f, n(79), 0.08f, 0.6f),
          pluck(Square, 0.39f, 0.8f, n(84), 0.3f, 0.7f),
          pluck(Triangle, 0.39f, 0.8f, n(76), 0.35f, 0.5f),
          pluck(Triangle, 0.39f, 0.8f, n(67), 0.35f, 0.5f),
          pluck(Triangle, 0, 0.4f, n(48), 0.2f, 0.6f),
          pluck(Triangle, 0.39f, 0.8f, n(48), 0.35f, 0.6f)}},
        {"bomb_explosion_big",
         kInterface,
         {burst(0, 1.5f, 4500, 180, 0.42f), thump(0, 0.9f, 95, 28),
          burst(0.02f, 0.25f, 14000, 6000, 0.05f, 0.4f)}},
        {"bomb_explotion_small",
         kInterface,
         {burst(0, 0.5f, 8000, 600, 0.12f), thump(0, 0.3f, 150, 50, 0.8f)}},
        {"jab_ai_hit", kInterface, {burst(0, 0.09f, 3500, 1500, 0.025f), thump(0, 0.14f, 230, 80)}},
        {"puck_release",
         kInterface,
         {{.wave = Noise,
           .length = 0.28f,
           .hz = 2000,
           .toHz = 9000,
           .volume = 0.6f,
           .attack = 0.08f,
           .decay = 0.06f,
           .sustain = 0,
           .release = 0.05f},
          thump(0, 0.12f, 300, 160, 0.6f)}},
        {"coin_collect_thin",
         kInterface,
         {pluck(Sine, 0, 0.06f, n(91), 0.03f), pluck(Sine, 0.05f, 0.2f, n(96), 0.06f)}},
        {"coin_collect_normal",
         kInterface,
         {pluck(Triangle, 0, 0.08f, n(84), 0.05f), pluck(Triangle, 0.07f, 0.3f, n(91), 0.1f),
          pluck(Sine, 0.07f, 0.3f, n(103), 0.07f, 0.3f)}},
        {"level_block_completed",
         kInterface,
         {pluck(Square, 0, 0.1f, n(67), 0.05f, 0.6f),
          pluck(Square, 0.06f, 0.1f, n(72), 0.05f, 0.6f),
          pluck(Square, 0.12f, 0.1f, n(76), 0.05f, 0.6f),
          pluck(Square, 0.18f, 0.1f, n(79), 0.05f, 0.6f),
          pluck(Square, 0.24f, 0.55f, n(84), 0.2f, 0.7f),
          {.wave = Sine,
           .at = 0.24f,
           .length = 0.6f,
           .hz = n(100),
           .volume = 0.3f,
           .decay = 0.2f,
           .sustain = 0,
           .release = 0.1f,
           .vibratoHz = 8,
           .vibratoSemitones = 0.4f}}},

        {"sfx_power_up",
         kPlayEvent,
         {{.wave = Square,
           .length = 0.12f,
           .hz = n(60),
           .toHz = n(67),
           .volume = 0.6f,
           .duty = 0.25f},
          {.wave = Square,
           .at = 0.1f,
           .length = 0.12f,
           .hz = n(64),
           .toHz = n(72),
           .volume = 0.6f,
           .duty = 0.25f},
          {.wave = Square,
           .at = 0.2f,
           .length = 0.12f,
           .hz = n(67),
           .toHz = n(76),
           .volume = 0.6f,
           .duty = 0.25f},
          {.wave = Square,
           .at = 0.3f,
           .length = 0.45f,
           .hz = n(72),
           .toHz = n(84),
           .volume = 0.7f,
           .decay = 0.2f,
           .sustain = 0.2f,
           .release = 0.1f,
           .duty = 0.25f,
           .vibratoHz = 9,
           .vibratoSemitones = 0.4f}}},
        {"sfx_coin",
         kPlayEvent,
         {pluck(Square, 0, 0.07f, n(83), 0.05f, 0.8f), pluck(Square, 0.065f, 0.28f, n(88), 0.08f)}},
        {"sfx_game_over",
         kPlayEvent,
         {{.wave = Square,
           .length = 0.34f,
           .hz = n(67),
           .volume = 0.7f,
           .decay = 0.3f,
           .sustain = 0.5f,
           .release = 0.05f,
           .lowpassHz = 2200},
          {.wave = Square,
           .at = 0.36f,
           .length = 0.34f,
           .hz = n(66),
           .volume = 0.7f,
           .decay = 0.3f,
           .sustain = 0.5f,
           .release = 0.05f,
           .lowpassHz = 2200},
          {.wave = Square,
           .at = 0.72f,
           .length = 0.34f,
           .hz = n(65),
           .volume = 0.7f,
           .decay = 0.3f,
           .sustain = 0.5f,
           .release = 0.05f,
           .lowpassHz = 2200},
          {.wave = Square,
           .at = 1.08f,
           .length = 1.1f,
           .hz = n(64),
           .toHz = n(62),
           .volume = 0.75f,
           .decay = 0.6f,
           .sustain = 0.3f,
           .release = 0.3f,
           .vibratoHz = 5,
           .vibratoSemitones = 0.5f,
           .lowpassHz = 2000},
          pluck(Triangle, 1.08f, 1.1f, n(40), 0.5f, 0.6f)}},
        {"sfx_damage",
         kDamage,
         {burst(0, 0.22f, 5000, 900, 0.06f, 0.8f),
          {.wave = Square,
           .length = 0.22f,
           .hz = 320,
           .toHz = 110,
           .volume = 0.6f,
           .decay = 0.08f,
           .sustain = 0,
           .release = 0.03f,
           .lowpassHz = 3000}}},
        {"sfx_life",
         kPlayEvent,
         {pluck(Triangle, 0, 0.12f, n(72), 0.06f), pluck(Triangle, 0.08f, 0.12f, n(76), 0.06f),
          pluck(Triangle, 0.16f, 0.12f, n(79), 0.06f), pluck(Triangle, 0.24f, 0.4f, n(84), 0.15f),
          pluck(Sine, 0.24f, 0.4f, n(96), 0.12f, 0.3f)}},
        // The dragon fires ten times a second: a soft, low, very short puff. Thousands of them
        // in a campaign must not tire the ear, so there are four, falling from the notes of a
        // pentatonic chord (A, G, E, D) with their hiss a little apart; each shot is voiced by
        // one of them.
        shot("sfx_shot", n(81), 6000),
        shot("sfx_shot/2", n(79), 5200),
        shot("sfx_shot/3", n(76), 6800),
        shot("sfx_shot/4", n(74), 4600),
    };
}

// Takes no sample rate: it works at the rendering current when it is called, so a caller that runs
// later must first put the right one in place.
std::vector<float> render(const Effect& effect) {
    std::vector<float> samples;
    // The buffer starts empty and grows as tones are added, unlike the music's, which is sized
    // beforehand so that tails can wrap round to the start.
    for (const Tone& tone : effect.tones) addTone(samples, tone);
    // Has to come after the last tone, since the target applies to the mix and not to single
    // tones. The exact float comparison holds because `lufs` is a plain copy of the constant:
    // kInterface effects get the 0.5 ceiling, the others kCeiling.
    finishOneShot(samples, effect.lufs, effect.lufs == kInterface ? kInterfaceCeiling : kCeiling);
    return samples;
}

}  // namespace

// Describes the clips without synthesising them: name, rate and length are settled now, the
// samples only when a recipe's closure runs. Each closure owns its effect, so the recipes don't
// depend on anything local to this call.
std::vector<engine::ClipRecipe> soundRecipes() {
    std::vector<engine::ClipRecipe> out;
    // A non-const reference, because the tones are moved out below; the temporary table lives
    // until the loop ends.
    for (Effect& effect : effects()) {
        std::string name = effect.name;
        // Worked out before the capture below moves the effect away, after which its tone list
        // would be empty. It is handed out ahead of the samples, so it stands for the length
        // render will produce later.
        const std::size_t length = oneShotLength(effect.tones);
        // Filled by position: the last two fields are `make` and `begin`. Effects supply `make`,
        // which returns the whole clip from one call, and leave `begin` empty; the music recipes
        // do the reverse and work in slices.
        out.push_back({std::move(name),
                       rendering().sampleRate,
                       length,
                       [effect = std::move(effect), at = rendering()] {
                           // Puts back the rendering captured when the recipe was made, as another
                           // may be current by the time the closure runs; without it the samples
                           // could disagree with the rate and length already given out. It has to
                           // stand before render and stay in scope until that returns.
                           ScopedRendering scoped(at);
                           // render only reads the captured effect, so the closure keeps its tones
                           // and can be called again.
                           return render(effect);
                       },
                       {}});
    }
    return out;
}

// The immediate counterpart of soundRecipes: the clips are all synthesised before it returns, at
// the caller's rendering, so nothing needs capturing or putting back.
std::vector<engine::ClipData> makeSounds() {
    std::vector<engine::ClipData> out;
    // The effects are only read here, so a const reference will do; the rate stored with a clip is
    // the current one, the same that render works at.
    for (const Effect& effect : effects())
        out.push_back({effect.name, rendering().sampleRate, render(effect)});
    return out;
}

}  // namespace zv::assets
