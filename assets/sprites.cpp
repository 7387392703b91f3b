// The world's pixel sprites: the dragon in every skin, the three aliens, shots, pick-ups and
// effects. Friends are warm or green, foes purple, red and magenta, pick-ups gold and bright.

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "assets/assets.h"
#include "assets/generate.h"
#include "assets/palette_art.h"
#include "assets/skins.h"

namespace zv::assets {

namespace {

// Side view, facing right. The wings are laid over the body, one grid per flap.
const Grid kDragonBody = {
    "..............................", "..................RR..........",
    "...................RR.........", "...................RHHHH......",
    "..................HHBBBBB.....", "..................HBBBBEEB....",
    "..................BBBBBEPBB...", ".................BBBBBBBBBBBB.",
    ".................BBBBBBBBBBoBB", ".................SBBBSSSSSSSS.",
    "..........R.R.R.SBBBCCCC......", "........HHHHHHHSBBBCC.........",
    "......HHBBBBBBBBBBBCC.........", "R....HBBBBBBBBBBBBBCC.........",
    "RR..HBBBBBBBBBBBBBBCC.........", "RRSBBBBBBBBBBBBBBBCC..........",
    ".RSSSSSBBBBBBBBBBCCC..........", "......SSSCCCCCCCCCC...........",
    "........SSCCCCCCCC............", ".........SS....SS.............",
    ".........SS....SS.............", "........RR....RR..............",
};

// Fills the same 14 by 11 cells as the down stroke but carries no ring of its own. Laid at column
// 4, row 0, its last row lands on row 10 of the body, where columns 14 to 17 join the shoulder;
// redrawing either grid means checking that joint again.
const Grid kWingUp = {
    "......V.......", ".....VWV......", "....VWWWV.....", "...VWWWWWVV...",
    "..VWWWWWWWWV..", "..VWWWWWWWWWV.", "...VWWWWWWWWV.", "....VWWVWWWWV.",
    ".....VV.VWWWWV", "........VVWWWV", "..........VVVV",
};

// The down stroke hangs below the belly, ringed so it stays apart from the body in front of it.
const Grid kWingDown = {
    "....oooooo....", "...oVWWWWVo...", "...oVWWWWWVo..", "..oVWWWWWWVo..",
    "..oVWWWWWWVo..", ".oVWWWWWWWVo..", ".oVWWWWWWVo...", "oVWWVWWWWVo...",
    "oVWVoVWWVo....", "oVVo.oVVo.....", ".oo...oo......",
};

// Builds one flap of the dragon out of letters only, with no colour yet, so makeSprites can make
// both flaps once and paint them with every skin. Frame 0 is the up stroke, and any other number
// gives the down stroke.
Grid dragonFrame(int frame) {
    Grid body = kDragonBody;
    // The body is 22 rows high, but the down wing starts at row 12 and is 11 rows long, so it
    // reaches row 22, one past the body's last. Two empty rows make room for it, and they are
    // added for both flaps so that the two frames keep one size and the dragon doesn't jump as it
    // beats its wings.
    body.resize(body.size() + 2, std::string(body[0].size(), '.'));
    body = frame == 0 ? overlay(body, kWingUp, 4, 0) : overlay(body, kWingDown, 4, 12);
    // The outline comes last so that it follows body and wing as one shape. It brings in the
    // letter 'o', which a dragon palette therefore has to colour.
    return outlined(body, 'o');
}

// Aliens fly in from the right, so they face left.
const Grid kSaucer[2] = {
    {
        "..........gggggggg..........",
        "........ggAAAAAAgggg........",
        ".......gAEEAAAAAAgggg.......",
        ".......gEPEAAAAAAAggg.......",
        ".......gAAAAAAAAAAggg.......",
        "....hhhhhhhhhhhhhhhhhhhh....",
        "..hhMMMMMMMMMMMMMMMMMMMMhh..",
        ".MMMLMMMMlMMMMLMMMMlMMMMLMM.",
        "MMMMMMMMMMMMMMMMMMMMMMMMMMMM",
        ".mmmmmmmmmmmmmmmmmmmmmmmmmm.",
        "...mmmmmmmmmmmmmmmmmmmmmm...",
        "......mmmmmmmmmmmmmmmm......",
        ".........ffFFFFFFff.........",
        "..........ffFFFFff..........",
        "............ffff............",
    },
    {
        "..........gggggggg..........",
        "........ggAAAAAAgggg........",
        ".......gAEEAAAAAAgggg.......",
        ".......gEPEAAAAAAAggg.......",
        ".......gAAAAAAAAAAggg.......",
        "....hhhhhhhhhhhhhhhhhhhh....",
        "..hhMMMMMMMMMMMMMMMMMMMMhh..",
        ".MMMlMMMMLMMMMlMMMMLMMMMlMM.",
        "MMMMMMMMMMMMMMMMMMMMMMMMMMMM",
        ".mmmmmmmmmmmmmmmmmmmmmmmmmm.",
        "...mmmmmmmmmmmmmmmmmmmmmm...",
        "......mmmmmmmmmmmmmmmm......",
        "..........ffFFFFff..........",
        "............ffff............",
        "............................",
    },
};

// Only the legs of this alien move, so the head is kept once, and makeSprites joins it to each leg
// grid. Both parts must stay 18 columns wide; 12 rows of head and 6 of legs give an 18 by 18
// sprite.
const Grid kSquidHead = {
    "......QQQQQQ......", "....QQQQQQQQQQ....", "...QQHHQQQQQQQQ...", "..QQHHQQQQQQQQQQ..",
    ".QQHQQQQQQQQQQQQQ.", ".QQQQQQQQQQQQQQQQ.", "QEEEQQQEEEQQQQQQQQ", "PPEEQQPPEEQQQQQQQQ",
    "PPEEQQPPEEQQQQqQQQ", "QEEEQQQEEEQQQQQQqQ", ".QQQQQQQQQQQQQQQQ.", ".qqqqqqqqqqqqqqqq.",
};
// Both poses begin with the same row, so the legs stay fixed where they meet the head while the
// rows beneath sway, first to the left in one pose and to the right in the other.
const Grid kSquidLegs[2] = {
    {
        "..qq..qq..qq..qq..",
        "..qq..qq..qq..qq..",
        ".qq..qq..qq..qq...",
        ".qq..qq..qq..qq...",
        "..qq..qq..qq..qq..",
        "...q...q...q...q..",
    },
    {
        "..qq..qq..qq..qq..",
        "...qq..qq..qq..qq.",
        "...qq..qq..qq..qq.",
        "..qq..qq..qq..qq..",
        ".qq..qq..qq..qq...",
        ".q...q...q...q....",
    },
};

// The shell and the eyes keep their cells in both frames. What moves is the claw, open in the
// first and shut in the second, and the feet, which step one column to the right. Shift the shell
// in one frame only and the whole crab would shake.
const Grid kCrab[2] = {
    {
        "...........E.....E........",
        "..........PE....PE........",
        "...........s.....s........",
        ".KKKK......sKKKKKsKK......",
        "KKHKKK...KKKKKKKKKKKKK....",
        "KK...KK.KKKHHKKKKKKKKKKK..",
        "......KKKKHHKKKKKKKKKKKKK.",
        "KK...KKKKKKKKKKKKKKKKKKKK.",
        "KKKKKK..KKKKKKKKKKKKKKKKK.",
        ".KKKK...kKKKKKKKKKKKKKKKk.",
        ".........kkkkkkkkkkkkkkk..",
        "........k..k..k..k..k..k..",
        ".......k..k..k..k..k..k...",
    },
    {
        "...........E.....E........",
        "..........PE....PE........",
        "...........s.....s........",
        "...........sKKKKKsKK......",
        ".KKKK....KKKKKKKKKKKKK....",
        "KKHKKK..KKKHHKKKKKKKKKKK..",
        "KKKKKKKKKKHHKKKKKKKKKKKKK.",
        "KKKKKK.KKKKKKKKKKKKKKKKKK.",
        ".KKKK...KKKKKKKKKKKKKKKKK.",
        "........kKKKKKKKKKKKKKKKk.",
        ".........kkkkkkkkkkkkkkk..",
        ".........k..k..k..k..k..k.",
        "........k..k..k..k..k..k..",
    },
};

// One set of letters serves all three aliens, so a change here can touch more than one: 'E' and
// 'P' are the eyes of each, and 'H' is the highlight on both squid and crab. The saucer's lamps
// blink because its two grids swap 'L' and 'l', not because the palette changes. 'o' is in none of
// the alien grids; outlined() adds it.
Palette alienPalette() {
    Palette p;
    p.set('g', hex(0x9ef0ff, 200))
        .set('A', hex(0x6ae05a))
        .set('E', hex(0xffffff))
        .set('P', hex(0x200020))
        .set('M', hex(0x8a3ad0))
        .set('m', hex(0x5a1a90))
        .set('h', hex(0xc080ff))
        .set('L', hex(0xffe040))
        .set('l', hex(0xff3a6a))
        .set('f', hex(0xff40c0, 150))
        .set('F', hex(0xffa0f0, 200))
        .set('Q', hex(0xe02aa0))
        .set('q', hex(0x9a1470))
        .set('H', hex(0xff8ad8))
        .set('K', hex(0xd8302a))
        .set('k', hex(0x8a1414))
        .set('s', hex(0x8a1414))
        .set('o', hex(0x200818));
    return p;
}

// Flies to the right: the white core sits right of the middle and the ragged tail trails on the
// left. The edge colours are part of the drawing, so makeSprites adds no outline to the shots.
const Grid kPlayerShot = {
    "......rrrrr.....", "...rrrooooorr...", ".rrooooyyyyoor..",
    "rrooyyyyWWWyyor.", ".rrooyyyWWWWyyo.", "rrooyyyyWWWyyor.",
    ".rrooooyyyyoor..", "...rrrooooorr...", "......rrrrr.....",
};

// The mirror case of the player's shot: the round head with its white core is on the left and the
// tail streams out to the right, since the aliens shoot leftwards.
const Grid kAlienShot = {
    "....mmmm........", "..mmPPPPmm......", ".mPPpppppPmmm...",
    "mPpppWWpppPPmmm.", "mPppWWWWpppPPPmm", "mPpppWWpppPPmmm.",
    ".mPPpppppPmmm...", "..mmPPPPmm......", "....mmmm........",
};

// The aliens' shot for players who tell magenta from orange poorly: a spiked star, nothing
// like the dragon's round flame, in the same colours.
const Grid kAlienStar = {
    "m.....m.....m", ".mP...P...Pm.", "..PP..P..PP..", "...PPpPpPP...", "....ppWpp....",
    "....pWWWp....", "mPPPpWWWpPPPm", "....pWWWp....", "....ppWpp....", "...PPpPpPP...",
    "..PP..P..PP..", ".mP...P...Pm.", "m.....m.....m",
};

// A turn of the coin in four steps: the face, 14 columns wide, then 10, then the 4 of the edge,
// then 10 again for the back. The last grid is the second one mirrored without the white mark.
// Each frame is centred in the same 14 by 14 cells, so the coin spins on the spot.
const Grid kCoin[4] = {
    {
        "....oooooo....",
        "..ooYYYYYYoo..",
        ".oYYyyyyyyYYo.",
        ".oYyYYYYYYdYo.",
        "oYyYYYWYYYYdYo",
        "oYyYYWWYYYYdYo",
        "oYyYYYWYYYYdYo",
        "oYyYYYWYYYYdYo",
        "oYyYYYWYYYYdYo",
        "oYyYYWWWYYYdYo",
        ".oYyYYYYYYdYo.",
        ".oYYddddddYYo.",
        "..ooYYYYYYoo..",
        "....oooooo....",
    },
    {
        ".....oooo.....",
        "....oYYYYo....",
        "...oYyyyYYo...",
        "...oYyYYdYo...",
        "..oYyYWYYdYo..",
        "..oYyWWYYdYo..",
        "..oYyYWYYdYo..",
        "..oYyYWYYdYo..",
        "..oYyYWYYdYo..",
        "..oYyWWWYdYo..",
        "...oYyYYdYo...",
        "...oYYddYYo...",
        "....oYYYYo....",
        ".....oooo.....",
    },
    {
        "......oo......",
        ".....oYdo.....",
        ".....oYdo.....",
        ".....oYdo.....",
        ".....oYdo.....",
        ".....oYdo.....",
        ".....oYdo.....",
        ".....oYdo.....",
        ".....oYdo.....",
        ".....oYdo.....",
        ".....oYdo.....",
        ".....oYdo.....",
        ".....oYdo.....",
        "......oo......",
    },
    {
        ".....oooo.....",
        "....oYYYYo....",
        "...oYYyyyYo...",
        "...oYdYYyYo...",
        "..oYdYYYYyYo..",
        "..oYdYYYYyYo..",
        "..oYdYYYYyYo..",
        "..oYdYYYYyYo..",
        "..oYdYYYYyYo..",
        "..oYdYYYYyYo..",
        "...oYdYYyYo...",
        "...oYYddYYo...",
        "....oYYYYo....",
        ".....oooo.....",
    },
};

// Has no rim of its own; makeSprites outlines it. The light patch at the upper left and the 'd'
// cells down the right edge put the light at the upper left.
const Grid kHeart = {
    "..RRRR...RRRR..", ".RrWWRR.RRRRRR.", "RrWWRRRRRRRRRRd", "RrWRRRRRRRRRRRd",
    "RRRRRRRRRRRRRRd", ".RRRRRRRRRRRRd.", "..RRRRRRRRRRd..", "...RRRRRRRRd...",
    "....RRRRRRd....", ".....RRRRd.....", "......RRd......", ".......d.......",
};

// The two outer rings, 'g' and then 'G', stand in for an outline here, so this grid goes to
// pixelTexture as it is.
const Grid kPowerUp = {
    "......gggggg......", "....ggGGGGGGgg....", "...gGGbbbbbbGGg...", "..gGbbbbbbbbbbGg..",
    ".gGbbbbbYYbbbbbGg.", ".gGbbbbbYYbbbbbGg.", "gGbbbbbYYYYbbbbbGg", "gGbYYYYYWWYYYYYbGg",
    "gGbbYYYWWWWYYYbbGg", "gGbbbYYWWWWYYbbbGg", "gGbbbbYYYYYYbbbbGg", "gGbbbYYYbbYYYbbbGg",
    ".gGbbYYbbbbYYbbGg.", ".gGbYbbbbbbbbYbGg.", "..gGbbbbbbbbbbGg..", "...gGGbbbbbbGGg...",
    "....ggGGGGGGgg....", "......gggggg......",
};

// Painted with the shots' palette. 'Y' and 'O' are in that palette for this grid alone, while 'y'
// and 'W' are shared with the player's shot.
const Grid kBlast = {
    "......y.......", "..y...Y...y...", "...Y.YOY.Y....", "....YOWOY.....",
    ".y.YOWWWOY.y..", "YYYOWWWWWOYYY.", ".y.YOWWWOY.y..", "....YOWOY.....",
    "...Y.YOY.Y....", "..y...Y...y...", "......y.......",
};

const Grid kDeath = {
    "........PP..pp..........", "......PPPPPPppp.........", "....PPPPOOOPPPPP..pp....",
    "...PPOOOYYYOOOPPPppp....", "..PPOOYYYYYYYOOPPPP.....", ".PPOOYYWWWWYYYOOPP......",
    ".POOYYWWWWWWYYYOOPP.....", "PPOYYWWWWWWWWYYYOPPP....", "POOYWWWWWWWWWWYYOOPP....",
    "POYYWWWWWWWWWWWYYOPPp...", "POYYWWWWWWWWWWWYYOOPpp..", "POYYWWWWWWWWWWWYYOOPP...",
    "POOYYWWWWWWWWWYYYOPP....", "PPOOYYWWWWWWWYYYOOPP....", ".PPOOYYYWWWYYYOOOPP.....",
    "..PPOOYYYYYYYOOOPPp.....", "...PPPOOOOOOOOPPP.pp....", "..pp.PPPPOOPPPPP..pp....",
    ".ppp...PPPPPPP..........", "..p.......pp............",
};

// Scattered pieces; digits pick one of the colour's three shades.
const Grid kConfetti = {
    "................................", "..11.........2........33........",
    "..11........222.......3.........", "............22..............1...",
    "......3...................111...", ".....333.........11.........1...",
    "......3..........11.............", "..........................22....",
    ".22...........3...........22....", ".222.........333................",
    "..............3.......1.........", "........11............11........",
    "........11......................", "...............................3",
    ".....................2........33", "..3................222..........",
    ".333.................2..........", "..3.......2.....................",
    "..........22............111.....", "...........2.............1......",
    "....................3...........", ".....11.............33..........",
    ".....11......1..................", ".............111...........22...",
    "..............1............22...", "......................1.........",
    "..2..................111........", ".222........33........1.........",
    "..2.........33..................", "...........................3....",
    "................2.........333...", "................................",
};

// Red, blue, green, yellow, pink; the sixth sheet mixes every colour.
constexpr std::array<Rgba, 5> kConfettiColours = {hex(0xf03a3a), hex(0x3a7af0), hex(0x3ad05a),
                                                  hex(0xffd23a), hex(0xff6ac8)};

// What a digit means depends on the sheet. For colours 0 to 4 the digits 1 to 3 are shades of that
// one colour; for anything higher the digits 1 to 5 are the five colours themselves. confettiGrid
// must be given the same number, or grid and palette won't match. The number must not be negative,
// as it indexes the array.
Palette confettiPalette(int colour) {
    Palette p;
    if (colour < int(kConfettiColours.size())) {
        const Rgba c = kConfettiColours[colour];
        p.set('1', c).set('2', shade(c, 1.35f)).set('3', shade(c, 0.75f));
    } else {
        // Digit '1' gets the first colour, red, and '5' the last, pink.
        for (int i = 0; i < int(kConfettiColours.size()); ++i)
            p.set(char('1' + i), kConfettiColours[i]);
    }
    return p;
}

// Recolours whole pieces by flood fill. The scan runs row by row, and the first cell met of a
// piece claims all cells of the same digit joined to it by a side; cells that touch only at a
// corner count as separate pieces. The first five pieces become 1 to 5, and the sixth is 1 again.
Grid confettiGrid(int colour) {
    if (colour < int(kConfettiColours.size())) return kConfetti;
    // The multicolour sheet deals out all five colours, one whole piece at a time.
    Grid g = kConfetti;
    char next = '1';
    for (int y = 0; y < int(g.size()); ++y) {
        for (int x = 0; x < int(g[y].size()); ++x) {
            const char from = g[y][x];
            // Skips the empty cells and also the letters 'a' to 'e', which mark pieces already
            // dealt with.
            if (from < '1' || from > '3') continue;
            std::vector<std::pair<int, int>> piece = {{x, y}};
            // Maps '1' to 'a' and '5' to 'e'. Writing the digit straight away would go wrong when
            // it equals the piece's old one: its cells would still match `from` and be pushed
            // again without end.
            g[y][x] = char(next + 'a' - '1');
            while (!piece.empty()) {
                const auto [px, py] = piece.back();
                piece.pop_back();
                for (auto [nx, ny] :
                     {std::pair{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}}) {
                    if (ny < 0 || ny >= int(g.size()) || nx < 0 || nx >= int(g[ny].size()))
                        continue;
                    // `from` holds the digit as it was before marking, so the fill stops at a
                    // neighbouring piece of another shade.
                    if (g[ny][nx] != from) continue;
                    // Marked before it is pushed, so no cell enters the stack twice.
                    g[ny][nx] = char(next + 'a' - '1');
                    piece.push_back({nx, ny});
                }
            }
            next = next == '5' ? '1' : char(next + 1);
        }
    }
    // Filled pieces were marked with letters so they are not found again; back to digits.
    for (auto& row : g)
        for (char& c : row)
            if (c >= 'a' && c <= 'e') c = char(c - 'a' + '1');
    return g;
}

// The six sheets of confetti in a row, one transparent column apart, so that a burst's
// pieces share one texture and are drawn together.
engine::TextureData confettiSheets() {
    // The five single colours and the mixed sheet. A new entry in kConfettiColours needs one more
    // sheet here, and confettiGrid, which deals out and converts back exactly five, has to follow.
    constexpr int kSheets = 6;
    std::vector<engine::TextureData> sheets;
    for (int c = 0; c < kSheets; ++c)
        sheets.push_back(pixelTexture("confetti", confettiGrid(c), confettiPalette(c)));
    // Copied from the first sheet to keep its name and height; the width and the pixels are
    // replaced below.
    engine::TextureData row = sheets[0];
    const int w = sheets[0].width, h = sheets[0].height;
    // Five gaps between six sheets: with sheets 32 wide the row is 6 * 32 + 5 = 197 pixels, and
    // sheet c starts at c * 33, so at 0, 33, 66, 99, 132 and 165.
    row.width = kSheets * w + kSheets - 1;
    row.rgba.assign(std::size_t(row.width) * h * 4, 0);
    // Goes line by line because a line of the row is longer than a line of a sheet. All sheets
    // come from the same pattern, so the first one's size holds for the rest.
    for (int c = 0; c < kSheets; ++c)
        for (int y = 0; y < h; ++y)
            std::copy_n(sheets[c].rgba.begin() + std::ptrdiff_t(y) * w * 4, w * 4,
                        row.rgba.begin() + (std::ptrdiff_t(y) * row.width + c * (w + 1)) * 4);
    return row;
}

// "coin_" and 2 make "coin_2".
std::string numbered(std::string base, int index) {
    base += std::to_string(index);
    return base;
}

}  // namespace

// Turns each grid into a named texture by way of a palette, with an outline added first where the
// drawing has none. The result holds two textures for each skin and twenty more: two rainbow
// dragons, six aliens, three shots and the blast, four coins, the heart, the power-up, the death
// puff and the confetti row.
std::vector<engine::TextureData> makeSprites() {
    std::vector<engine::TextureData> out;
    const Grid frames[2] = {dragonFrame(0), dragonFrame(1)};
    for (int skin = 0; skin < kSkinCount; ++skin) {
        // Has to cover the letters of both the body and the wings, as the same frames are used for
        // each skin.
        const Palette palette = dragonPalette(skin);
        for (int f = 0; f < 2; ++f)
            out.push_back(pixelTexture(dragonTexture(skin, f), frames[f], palette));
    }
    // Not one of the kSkinCount skins, so it is painted outside the loop and its names are put
    // together here.
    const Palette rainbow = rainbowDragonPalette();
    for (int f = 0; f < 2; ++f) {
        out.push_back(pixelTexture(numbered("dragon_rainbow_", f), frames[f], rainbow));
    }

    const Palette foes = alienPalette();
    for (int f = 0; f < 2; ++f) {
        // Gives "_0" or "_1", so the saucer's first frame is called "alien_0_0": the kind first,
        // then the frame.
        const std::string frame = numbered("_", f);
        out.push_back(pixelTexture("alien_0" + frame, outlined(kSaucer[f], 'o'), foes));
        // Head and legs are joined before the outline is drawn, so that it runs round the whole
        // animal and not between its parts.
        Grid squid = kSquidHead;
        squid.insert(squid.end(), kSquidLegs[f].begin(), kSquidLegs[f].end());
        out.push_back(pixelTexture("alien_1" + frame, outlined(squid, 'o'), foes));
        out.push_back(pixelTexture("alien_2" + frame, outlined(kCrab[f], 'o'), foes));
    }

    Palette shots;
    shots.set('r', hex(0xe83a10, 160))
        .set('o', hex(0xff7a1a))
        .set('y', hex(0xffd030))
        .set('W', hex(0xfffbe0))
        .set('m', hex(0x7a1ab0, 150))
        .set('P', hex(0xc02ae0))
        .set('p', hex(0xff3a9a))
        .set('Y', hex(0xffc61a))
        .set('O', hex(0xff8a1a));
    out.push_back(pixelTexture("bullet_player", kPlayerShot, shots));
    out.push_back(pixelTexture("bullet_alien", kAlienShot, shots));
    out.push_back(pixelTexture("bullet_alien_star", kAlienStar, shots));
    out.push_back(pixelTexture("blast", kBlast, shots));

    // Coins need a palette of their own because letters are reused: 'o' is the dark brown rim here
    // but bright orange in the shots.
    Palette gold;
    gold.set('o', hex(0x8a5200))
        .set('Y', hex(0xffc629))
        .set('y', hex(0xfff08a))
        .set('d', hex(0xd88a10))
        .set('W', hex(0xfffbe8));
    for (int f = 0; f < 4; ++f) out.push_back(pixelTexture(numbered("coin_", f), kCoin[f], gold));

    Palette heart;
    heart.set('R', hex(0xf0283c))
        .set('r', hex(0xff7a8a))
        .set('W', hex(0xffffff))
        .set('d', hex(0xb0102a))
        .set('o', hex(0x4a0810));
    out.push_back(pixelTexture("life", outlined(kHeart, 'o'), heart));

    Palette orb;
    orb.set('g', hex(0x40d0ff, 110))
        .set('G', hex(0x70e8ff, 200))
        .set('b', hex(0x1a70e0))
        .set('Y', hex(0xffe030))
        .set('W', hex(0xffffff));
    out.push_back(pixelTexture("powerup", kPowerUp, orb));

    // 'P', 'p', 'O', 'Y' and 'W' all occur in the shots' palette too, with other colours, so this
    // grid must not be painted with that one.
    Palette puff;
    puff.set('P', hex(0x9a3ad8, 200))
        .set('p', hex(0xc070ff, 140))
        .set('O', hex(0xff5ad0))
        .set('Y', hex(0xffb0f0))
        .set('W', hex(0xffffff));
    out.push_back(pixelTexture("death", kDeath, puff));

    out.push_back(confettiSheets());
    return out;
}

}  // namespace zv::assets
