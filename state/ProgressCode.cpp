/*
 * Turns a player's progress into a short typed code and back, and works out what accepting a code
 * changes. encode() flattens a Progress into tagged numbers, and encodeFields() packs them into
 * bytes, then 5-bit symbols, and closes each block with two check symbols. decode() undoes those
 * steps in reverse order and returns progress only once the checks, the field rules and invalid()
 * have all passed. merged() and changes() work on plain values, so writing to the store is left to
 * the caller. The carriedSettings() table drives reading, checking, encoding and decoding alike.
 */
#include "state/ProgressCode.h"

#include <array>
#include <limits>

#include "state/SavedKeys.h"

namespace zv::ProgressCode {

namespace {

// A character's index here is its 5-bit value, so reordering the string would change the meaning
// of codes already written out.
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kGroup = 4;
// A run of data characters and its two checks make a block of four groups.
constexpr int kBlockData = 14;
constexpr int kBlock = kBlockData + 2;
// Every block's checks also cover its number and the number of blocks, as two characters
// that are never written, so that a block left out or moved is refused too.
constexpr int kBlockNumberAt = 29;
// Powers of the generator repeat after 31 steps, so places 0 to 30 have distinct weights; a block
// uses 0 to 15 at most, which keeps 29 and 30 free.
constexpr int kBlockCountAt = 30;
// Far more than the largest progress needs (three blocks); the number of blocks must stay a
// character of the alphabet.
constexpr int kMostBlocks = 8;

// The fields of a code. Tags below kFirstSetting are the progress itself: a code holding
// one this game does not know comes from a later game and is refused. Settings a later game
// adds get tags from kFirstSetting on, which this game passes over, as it has no such setting.
enum Tag : std::uint8_t { kLevel = 1, kCoins = 2, kSkins = 3, kWorn = 4 };
// decode() marks progress tags in a 32-bit mask, so they have to stay below 32.
constexpr std::uint8_t kFirstSetting = 32;

constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();

// Arithmetic in GF(32), with x^5 + x^2 + 1 and 2 as its generator.
struct Field {
    // Two turns of the 31-step cycle, so that mul (index up to 60) and div (up to 61) need no
    // modulo.
    std::array<std::uint8_t, 62> exp{};
    // Zero has no logarithm: log[0] is just a filler, and mul and div test for zero before using
    // it.
    std::array<int, 32> log{};
    Field() {
        int v = 1;
        for (int i = 0; i < 31; ++i) {
            exp[i] = exp[i + 31] = static_cast<std::uint8_t>(v);
            log[v] = i;
            v <<= 1;
            // Reduces by the polynomial once bit 5 is set: 16 doubles to 32, and 32 ^ 0x25 gives
            // 5.
            if (v & 32) v ^= 0x25;
        }
    }
    std::uint8_t mul(std::uint8_t a, std::uint8_t b) const {
        return a && b ? exp[log[a] + log[b]] : 0;
    }
    // b must not be zero. Adding 31 keeps the index from going negative when log[a] is the
    // smaller.
    std::uint8_t div(std::uint8_t a, std::uint8_t b) const {
        return a ? exp[log[a] - log[b] + 31] : 0;
    }
    std::uint8_t power(int i) const { return exp[i % 31]; }
};
const Field& gf() {
    static const Field field;
    return field;
}

struct Syndromes {
    std::uint8_t plain = 0, weighted = 0;
};
// Sums a block twice, once plainly and once with each symbol weighted by its place. Addition is
// XOR here, so an intact block with its checks gives zero for both.
Syndromes syndromes(const std::uint8_t* block, int length, int number, int count) {
    const Field& f = gf();
    Syndromes s;
    auto add = [&](int at, std::uint8_t v) {
        s.plain ^= v;
        s.weighted ^= f.mul(v, f.power(at));
    };
    for (int i = 0; i < length; ++i) add(i, block[i]);
    add(kBlockNumberAt, static_cast<std::uint8_t>(number));
    add(kBlockCountAt, static_cast<std::uint8_t>(count));
    return s;
}

// Writes seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
// 0x02. Zero still takes one byte, as the loop runs before it tests.
void putNumber(std::vector<std::uint8_t>& bytes, std::uint32_t v) {
    do {
        std::uint8_t low = v & 0x7f;
        v >>= 7;
        bytes.push_back(static_cast<std::uint8_t>(low | (v ? 0x80 : 0)));
    } while (v);
}

// Positions count from 1 and leave out dashes, so character 4 is in group 1 and character 5 in
// group 2.
std::string placeText(int position) {
    return "character " + std::to_string(position) + " (group " +
           std::to_string((position - 1) / kGroup + 1) + ")";
}

Decoded refused(std::string problem, int position = 0) {
    Decoded d;
    d.problem = std::move(problem);
    d.position = position;
    return d;
}

}  // namespace

// Tags are part of the written format: a changed or reused tag would make existing codes set the
// wrong thing.
const std::vector<CarriedSetting>& carriedSettings() {
    static const std::vector<CarriedSetting> table = {
        {32, SavedKeys::musicOnOrOff, 1, 0, 1},
        {33, SavedKeys::vibrateOnOrOff, 1, 0, 1},
        // Numbers a later version may add read as the device's language here.
        {34, SavedKeys::language, 0, 0, 255, true},
        {35, SavedKeys::reducedMotion, 0, 0, 1, true},
        {36, SavedKeys::noFlashing, 0, 0, 1, true},
        {37, SavedKeys::toggleFlying, 0, 0, 1, true},
        {38, SavedKeys::shapedShots, 0, 0, 1, true},
    };
    return table;
}

Progress read(const Getter& get) {
    Progress p;
    p.level = get(SavedKeys::HighestUnlockedLevel, 1);
    p.coins = get(SavedKeys::totalCoins, 0);
    // Skin 0 is not asked for, as its bit is already set in a fresh Progress.
    for (int skin = 1; skin < kSkinCount; ++skin)
        if (get(SavedKeys::isSkinsUnlocked(skin), 0) == 1) p.skins |= 1u << skin;
    p.worn = get(SavedKeys::currentSelectedSkin, 0);
    // Lies below the least value of every row in the table, so it cannot be confused with a valid
    // choice.
    constexpr std::int32_t kNotChosen = -1;
    for (const CarriedSetting& s : carriedSettings()) {
        if (s.onlyWhenChosen && get(s.key, kNotChosen) == kNotChosen) continue;
        p.settings.emplace_back(s.key, get(s.key, s.defaultValue));
    }
    return p;
}

// Returns the first problem found, or nothing when the progress is fit to encode. decode() applies
// it as well, so both ends keep the same rules.
std::optional<std::string> invalid(const Progress& p) {
    if (p.level < 1) return "the highest level open is " + std::to_string(p.level);
    if (p.coins < 0) return "the coins are " + std::to_string(p.coins);
    if (!(p.skins & 1) || p.skins >> kSkinCount) return "it owns skins the game does not have";
    // The range test comes first so that the shift by the worn skin is well defined.
    if (p.worn < 0 || p.worn >= kSkinCount || !(p.skins >> p.worn & 1))
        return "the skin worn (" + std::to_string(p.worn) + ") is not one it owns";
    for (const auto& [key, value] : p.settings)
        for (const CarriedSetting& s : carriedSettings())
            if (key == s.key && (value < s.least || value > s.most))
                return "the setting " + key + " is " + std::to_string(value);
    return std::nullopt;
}

// Needs progress that passes invalid(): a negative number would turn into a huge unsigned one
// here, which decode() refuses. Settings whose key is not in the table are left out.
std::string encode(const Progress& p) {
    Fields fields = {{kLevel, static_cast<std::uint32_t>(p.level)},
                     {kCoins, static_cast<std::uint32_t>(p.coins)},
                     {kSkins, p.skins},
                     {kWorn, static_cast<std::uint32_t>(p.worn)}};
    for (const auto& [key, value] : p.settings)
        for (const CarriedSetting& s : carriedSettings())
            if (key == s.key) fields.emplace_back(s.tag, static_cast<std::uint32_t>(value));
    return encodeFields(kVersion, fields);
}

std::string encodeFields(std::uint8_t version, const Fields& fields) {
    std::vector<std::uint8_t> bytes{version};
    for (auto [tag, value] : fields) {
        bytes.push_back(tag);
        putNumber(bytes, value);
    }

    std::vector<std::uint8_t> data;
    std::uint32_t bits = 0;
    int held = 0;
    // Regroups bytes into 5-bit symbols, highest bits first. Bytes 1, 1 give 0, 4, 0 and one spare
    // bit, which the line after the loop pads with zeros to 16. Old bits fall off the top of the
    // unsigned word harmlessly, as at most four are still needed.
    for (std::uint8_t b : bytes) {
        bits = bits << 8 | b;
        for (held += 8; held >= 5; held -= 5) data.push_back((bits >> (held - 5)) & 31);
    }
    if (held) data.push_back((bits << (5 - held)) & 31);

    const Field& f = gf();
    // Rounds up: 21 data symbols make blocks of 14 and 7, or 25 characters with the checks. The
    // count must be known before the first block is closed, since it goes into every block's sums.
    const int count = static_cast<int>((data.size() + kBlockData - 1) / kBlockData);
    std::vector<std::uint8_t> symbols;
    for (int number = 0; number < count; ++number) {
        const std::size_t from = static_cast<std::size_t>(number) * kBlockData;
        std::vector<std::uint8_t> block(
            data.begin() + static_cast<std::ptrdiff_t>(from),
            data.begin() + static_cast<std::ptrdiff_t>(std::min(from + kBlockData, data.size())));
        const int k = static_cast<int>(block.size());
        // Two checks p at k and q at k + 1 make both sums zero: p + q = A and
        // p·a^k + q·a^(k+1) = B, where A and B are the sums of the rest.
        const Syndromes s = syndromes(block.data(), k, number, count);
        const std::uint8_t ak = f.power(k), ak1 = f.power(k + 1);
        // Putting q = A + p into the second equation leaves p = (B + A·a^(k+1)) / (a^k + a^(k+1)).
        // The divisor is never zero, because neighbouring powers differ.
        const std::uint8_t p0 = f.div(s.weighted ^ f.mul(s.plain, ak1), ak ^ ak1);
        block.push_back(p0);
        block.push_back(s.plain ^ p0);
        symbols.insert(symbols.end(), block.begin(), block.end());
    }

    std::string code;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (i && i % kGroup == 0) code += '-';
        code += kAlphabet[symbols[i]];
    }
    return code;
}

// Refuses at the first problem, going from characters to length, checks, version and fields, so
// that the player gets the most exact message available.
Decoded decode(std::string_view typed) {
    std::vector<std::uint8_t> symbols;
    for (char c : typed) {
        // Separators are skipped before anything is counted, so reported positions match the
        // characters alone.
        if (c == ' ' || c == '-' || c == '\t') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // The look-alikes are swapped after upper-casing, so that a small o, i or l is covered
        // too.
        if (c == 'O') c = '0';
        if (c == 'I' || c == 'L') c = '1';
        const std::size_t at = kAlphabet.find(c);
        const int position = static_cast<int>(symbols.size()) + 1;
        if (at == std::string_view::npos)
            return refused("The code has no such character as " + placeText(position) +
                               " holds: it uses 0-9 and A-Z without U.",
                           position);
        symbols.push_back(static_cast<std::uint8_t>(at));
    }
    const int length = static_cast<int>(symbols.size());
    if (length == 0) return refused("Type the code shown on the other device.");
    // The last block may be short but holds at least one data symbol and two checks, so a
    // remainder of 1 or 2 cannot occur. Zero means that it is full.
    const int last = length % kBlock;
    if (length > kBlock * kMostBlocks)
        return refused("The code is " + std::to_string(length) +
                       " characters long: no code of this game is that long.");
    if (length < 3 || last == 1 || last == 2)
        return refused("The code is " + std::to_string(length) +
                       " characters long: one is missing or one too many.");

    const Field& f = gf();
    const int count = (length + kBlock - 1) / kBlock;
    std::vector<std::uint8_t> data;
    for (int number = 0; number < count; ++number) {
        const int from = number * kBlock;
        const int n = std::min(kBlock, length - from);
        const Syndromes s = syndromes(symbols.data() + from, n, number, count);
        if (s.plain || s.weighted) {
            // One wrong character at place j leaves plain = e and weighted = e·a^j.
            if (s.plain && s.weighted) {
                // Dividing the sums leaves a^j, and the logarithms give j: with e = 1 at place 5
                // the sums are 1 and 5, so j = 5 - 0. Adding 31 keeps the remainder from being
                // negative.
                const int j = (f.log[s.weighted] - f.log[s.plain] + 31) % 31;
                if (j < n)
                    return refused("The code's " + placeText(from + j + 1) + " is mistyped.",
                                   from + j + 1);
                // A block read under another number, or in a code of another length, looks like a
                // wrong symbol at one of the unwritten places.
                if (j == kBlockNumberAt || j == kBlockCountAt)
                    return refused("Groups of the code are missing or out of order.");
            }
            return refused("Characters " + std::to_string(from + 1) + " to " +
                           std::to_string(from + n) + " hold more than one mistake.");
        }
        data.insert(data.end(), symbols.begin() + from, symbols.begin() + from + n - 2);
    }

    std::vector<std::uint8_t> bytes;
    std::uint32_t bits = 0;
    int held = 0;
    for (std::uint8_t v : data) {
        bits = (bits << 5 | v) & 0xffff;
        held += 5;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> held));
        }
    }
    const Decoded damaged =
        refused("The code is damaged: it holds no progress this game can read.");
    // Padding is under five bits and all zero. Insisting on that stops a superfluous symbol, or
    // several spellings of the same bytes, from being accepted.
    if (held >= 5 || (bits & ((1u << held) - 1)) != 0 || bytes.empty() || bytes[0] == 0)
        return damaged;
    if (bytes[0] > kVersion)
        return refused(
            "This code comes from a newer version of the game: update the game here "
            "to take it.");

    Decoded out;
    Progress p;
    std::uint32_t seen = 0;
    std::size_t at = 1;
    while (at < bytes.size()) {
        const std::uint8_t tag = bytes[at++];
        // Five bytes can carry 35 bits, so the value is gathered in 64 and tested against 32
        // afterwards.
        std::uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            // Stops at a number cut off by the end of the data, or one running to a sixth byte.
            if (at >= bytes.size() || shift > 28) return damaged;
            const std::uint8_t b = bytes[at++];
            value |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        if (value > 0xffffffffu) return damaged;
        if (tag < kFirstSetting) {
            if (tag < kLevel || tag > kWorn)
                return refused(
                    "This code comes from a newer version of the game: update the "
                    "game here to take it.");
            // A repeated field is refused rather than letting the later one win.
            if (seen >> tag & 1) return damaged;
            seen |= 1u << tag;
            // The skins are a bit mask, not a signed number, so they skip the limit below;
            // invalid() checks their bits.
            if (tag == kSkins) {
                p.skins = static_cast<std::uint32_t>(value);
                continue;
            }
            if (value > static_cast<std::uint64_t>(kMost)) return damaged;
            const auto v = static_cast<std::int32_t>(value);
            (tag == kLevel ? p.level : tag == kCoins ? p.coins : p.worn) = v;
            continue;
        }
        // A setting tag with no row here matches nothing, and its value has already been read
        // past, so the next field starts in the right place.
        for (const CarriedSetting& s : carriedSettings()) {
            if (s.tag != tag) continue;
            for (const auto& kept : p.settings)
                if (kept.first == s.key) return damaged;
            if (value > static_cast<std::uint64_t>(kMost)) return damaged;
            p.settings.emplace_back(s.key, static_cast<std::int32_t>(value));
        }
    }
    // All four progress fields must be present; otherwise the defaults of Progress would pass for
    // values the code never held.
    if (seen != (1u << kLevel | 1u << kCoins | 1u << kSkins | 1u << kWorn)) return damaged;
    if (invalid(p)) return damaged;
    out.progress = std::move(p);
    return out;
}

// Takes the larger level and coins instead of adding them, so using the same code twice gains
// nothing: 500 coins here and 300 in the code leave 500. The worn skin comes from the code and is
// owned afterwards, as the skins are joined.
Progress merged(const Progress& mine, const Progress& code) {
    Progress m = mine;
    m.level = std::max(mine.level, code.level);
    m.coins = std::max(mine.coins, code.coins);
    m.skins = mine.skins | code.skins;
    m.worn = code.worn;
    // The code's settings win; those it does not carry keep this device's value.
    for (const auto& [key, value] : code.settings) {
        bool found = false;
        for (auto& kept : m.settings)
            if (kept.first == key) {
                kept.second = value;
                found = true;
            }
        if (!found) m.settings.emplace_back(key, value);
    }
    return m;
}

// Lists only what differs. Skins are only ever granted, and a setting found in `from` alone is
// left as it is.
std::vector<std::pair<std::string, std::int32_t>> changes(const Progress& from,
                                                          const Progress& to) {
    std::vector<std::pair<std::string, std::int32_t>> sets;
    for (int skin = 1; skin < kSkinCount; ++skin)
        if ((to.skins >> skin & 1) && !(from.skins >> skin & 1))
            sets.emplace_back(SavedKeys::isSkinsUnlocked(skin), 1);
    const std::uint32_t every = (1u << kSkinCount) - 1;
    // The all-skins flag is set only when this change completes the collection, with all 15 low
    // bits set.
    if (to.skins == every && from.skins != every)
        sets.emplace_back(SavedKeys::isAllSkinsUnlocked, 1);
    if (to.coins != from.coins) sets.emplace_back(SavedKeys::totalCoins, to.coins);
    if (to.level != from.level) sets.emplace_back(SavedKeys::HighestUnlockedLevel, to.level);
    if (to.worn != from.worn) sets.emplace_back(SavedKeys::currentSelectedSkin, to.worn);
    for (const auto& [key, value] : to.settings) {
        // Stays false for a key that `from` lacks, so a newly chosen setting is written too.
        bool same = false;
        for (const auto& was : from.settings)
            if (was.first == key) same = was.second == value;
        if (!same) sets.emplace_back(key, value);
    }
    return sets;
}

// The parameter goes before any fragment: "page?x=1#top" with ABCD becomes
// "page?x=1&progress=ABCD#top". The code is added unescaped, which suits the letters, digits and
// dashes encode() writes.
std::string pageAddress(std::string_view page, std::string_view code) {
    const std::size_t hash = page.find('#');
    std::string base(page.substr(0, hash));
    std::string address =
        base + (base.find('?') == std::string::npos ? '?' : '&') + "progress=" + std::string(code);
    if (hash != std::string_view::npos) address += page.substr(hash);
    return address;
}

}  // namespace zv::ProgressCode
