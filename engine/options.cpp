// "setoption name <name> [value <value>]": find the option by its lower-cased name
// and apply the value at once.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine.h"
#include "eval_types.h"
#include "pawn_cache.h"
#include "pst.h"

namespace {

// Only the exact words "true" and "True" turn a switch on; "TRUE", "1", "on" or an empty value all
// read as false.
bool read_bool(const std::string& value) { return value == "true" || value == "True"; }

// Base-10 conversion that stops at the first non-digit; nothing when no digit comes
// first or the number does not fit in 32 bits.
std::optional<int32_t> read_int(const std::string& value) {
    const char* begin = value.c_str();
    char* end = nullptr;
    // strtoll sets errno only when the number overflows, so a stale ERANGE left by earlier code
    // would reject a good value without this reset.
    errno = 0;
    const long long n = std::strtoll(begin, &end, 10);
    // Leading blanks and a sign are accepted and trailing text is dropped: "30ms" gives 30, "ms"
    // gives nothing, and "3000000000" fits a long long but not 32 bits, so it gives nothing too.
    if (end == begin || errno == ERANGE || n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(n);
}

// Pairs an option key with a pointer to the EvalFlags member it sets, so one loop over the table
// handles every single-switch option.
struct EvalKey {
    std::string_view key;
    bool EvalFlags::* field;
};

// In switch order; the index matches EVAL_FLAG_FIELDS.
constexpr EvalKey EVAL_KEYS[EVAL_FLAG_COUNT] = {
    {"evaldoubledpawns", &EvalFlags::doubled_pawns},
    {"evalisolatedpawns", &EvalFlags::isolated_pawns},
    {"evalbackwardpawns", &EvalFlags::backward_pawns},
    {"evaloutposts", &EvalFlags::outposts},
    {"evalrookplacement", &EvalFlags::rook_placement},
    {"evalbishoppair", &EvalFlags::bishop_pair},
    {"evalkingpasser", &EvalFlags::king_passer},
    {"evalminorcenter", &EvalFlags::minor_center},
    {"evalmobility", &EvalFlags::mobility},
    {"evalkingsafety", &EvalFlags::king_safety},
    {"evalkingattack", &EvalFlags::king_attack},
    {"evalkingshelter", &EvalFlags::king_shelter},
    {"evalnodevelopment", &EvalFlags::no_development},
    {"evaltrapped", &EvalFlags::trapped},
    {"evalpawnstruct2", &EvalFlags::pawnstruct2},
    {"evalpassers2", &EvalFlags::passers2},
    {"evalrookqueen", &EvalFlags::rookqueen},
    {"evaldrawmul", &EvalFlags::drawmul},
};

void set_eval_option(const std::string& key, bool on) {
    // "evalfruit" sets four switches together and "evalallextras" sets every field listed in
    // EVAL_FLAG_FIELDS; any other key sets its matching member, or nothing when no entry matches,
    // and the pawn cache is cleared either way.
    if (key == "evalfruit") {
        eval_flags.pawnstruct2 = on;
        eval_flags.passers2 = on;
        eval_flags.rookqueen = on;
        eval_flags.drawmul = on;
    } else if (key == "evalallextras") {
        for (const auto field : EVAL_FLAG_FIELDS) eval_flags.*field = on;
    } else {
        for (const EvalKey& e : EVAL_KEYS)
            if (e.key == key) eval_flags.*(e.field) = on;
    }
    // Cached pawn terms were computed under the old switches.
    clear_pawn_cache();
}

// Maps a "prune..." key to the Searcher flag it controls; the caller writes through the pointer,
// and nullptr means the key is unknown and nothing changes.
bool* prune_switch(Searcher& s, const std::string& key) {
    if (key == "prunerfp") return &s.prune_rfp;
    if (key == "prunerazor") return &s.prune_razor;
    if (key == "prunenull") return &s.prune_null;
    if (key == "prunefutility") return &s.prune_futility;
    if (key == "prunelmr") return &s.prune_lmr;
    if (key == "prunelmp") return &s.prune_lmp;
    if (key == "pruneiir") return &s.prune_iir;
    return nullptr;
}

}  // namespace

// Rounds the entry count down to a power of two, then holds it within 2^16..2^26; a zero or
// negative size counts as 1 MB. A product of 3,000,000 entries has log2 about 21.5, so bits is 21
// and the table gets 2,097,152 entries.
uint64_t hash_entries_for_mb(int32_t megabytes) {
    const int32_t n = megabytes <= 0 ? 1 : megabytes;
    int bits = static_cast<int>(std::floor(std::log2(n * TT_ENTRIES_PER_MB)));
    bits = std::clamp(bits, 16, 26);
    return uint64_t{1} << bits;
}

void Engine::set_option(std::istream& words) {
    std::string word;
    words >> word;  // "name" in a well-formed command, skipped whatever it is

    std::string name;
    std::string value;
    bool in_value = false;
    // Words before the first "value" form the name and the rest the value, each joined by single
    // blanks: "name Move Overhead value 30" gives "Move Overhead" and "30"; a later "value" word
    // stays part of the value.
    while (words >> word) {
        if (!in_value && word == "value") {
            in_value = true;
            continue;
        }
        std::string& target = in_value ? value : name;
        if (!target.empty()) target += ' ';
        target += word;
    }
    std::string key = name;
    // Only the name is lower-cased; the value keeps its case, so read_bool and the "learned" test
    // see it as typed.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    if (key == "hash" || key == "move overhead" || key == "multipv") {
        // A bad number or a failed allocation leaves everything as it was.
        try {
            const std::optional<int32_t> n = read_int(value);
            if (!n) return;
            // A failed resize throws and the catch below leaves the old table in place; a negative
            // overhead becomes 0 and MultiPV is held to 1..MAX_MULTIPV.
            if (key == "hash") searcher.tt.resize(hash_entries_for_mb(*n));
            else if (key == "move overhead") move_overhead_ms = std::max(*n, 0);
            else searcher.multi_pv = std::clamp(*n, 1, MAX_MULTIPV);
        } catch (const std::exception&) {
        }
        return;
    }
    if (key == "ownbook") {
        own_book = read_bool(value);
    } else if (key == "psttables") {
        select_pst_tables(value != "learned");
    } else if (key == "pruneonfulleval") {
        // Tested before the "prune" prefix, since prune_switch has no entry for this key.
        searcher.prune_on_full_eval = read_bool(value);
    } else if (key.starts_with("prune")) {
        if (bool* field = prune_switch(searcher, key)) *field = read_bool(value);
    } else if (key.starts_with("eval")) {
        set_eval_option(key, read_bool(value));
    }
}
