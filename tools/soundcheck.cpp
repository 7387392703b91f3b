// The sound checks by hand: `zarvella-soundcheck clips [plain]` prints every clip's figures;
// `zarvella-soundcheck mix TRACE.jsonl OUT.wav [SECONDS]` renders a run's trace to a WAV.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "assets/assets.h"
#include "tests/support/sound_check.h"

int main(int argc, char** argv) {
    using namespace zv::test;
    // With no argument this stays empty, matches neither mode and ends at the usage text with exit
    // code 2.
    const std::string what = argc > 1 ? argv[1] : "";
    zv::assets::makeAll();
    if (what == "clips") {
        const bool plain = argc > 2 && std::string(argv[2]) == "plain";
        std::printf("| clip | peak dBFS | LUFS | aliasing <5 kHz dB | DC shelf | start | end |\n");
        std::printf("|---|---|---|---|---|---|---|\n");
        for (const auto& f : measureClips(plain))
            std::printf("| %s%s | %.1f | %.1f | %.1f | %.3f | %.3f | %.3f |\n", f.name.c_str(),
                        f.loop ? " (loop)" : "", f.peakDb, f.lufs, f.aliasingDb, f.dc, f.startStep,
                        f.endStep);
        return 0;
    }
    // Four arguments are the program name, the mode and both paths; the length is an optional
    // fifth.
    if (what == "mix" && argc >= 4) {
        std::ifstream in(argv[2]);
        std::vector<nlohmann::json> trace;
        // The parser throws on empty text, so blank lines are passed over.
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) trace.push_back(nlohmann::json::parse(line));
        // A length given by hand wins. Otherwise it is the time on the last trace line plus one
        // second, so 12.5 gives 13.5; a last line without a time gives 1, and an empty trace 0.
        const double seconds = argc > 4        ? std::stod(argv[4])
                               : trace.empty() ? 0
                                               : trace.back().value("t", 0.0) + 1;
        const Mixdown mix = mixTrace(trace, seconds);
        writeWav(argv[3], mix.samples, mix.sampleRate);
        std::printf("%zu voices, %.1f s\n", mix.voices.size(), seconds);
        return 0;
    }
    std::cerr << "usage: zarvella-soundcheck clips [plain] | mix TRACE.jsonl OUT.wav [SECONDS]\n";
    return 2;
}
