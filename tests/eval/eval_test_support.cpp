#include "eval_test_support.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "tables.h"

void ensure_tables() {
    static const bool built = [] {
        init_tables();
        return true;
    }();
    (void)built;
}

EvalFlags flags_all(bool on) {
    EvalFlags f;
    for (auto field : EVAL_FLAG_FIELDS) f.*field = on;
    return f;
}

EvalFlags flags_only(bool EvalFlags::* field) {
    EvalFlags f = flags_all(false);
    f.*field = true;
    return f;
}

namespace {

std::string swap_case(std::string s) {
    for (char& c : s) {
        if (std::isupper(static_cast<unsigned char>(c)))
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (std::islower(static_cast<unsigned char>(c)))
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

}  // namespace

std::string mirror_fen(const std::string& fen) {
    std::istringstream in(fen);
    std::string placement, side, castling = "-", ep = "-", half = "0", full = "1";
    in >> placement >> side >> castling >> ep >> half >> full;

    std::vector<std::string> ranks;
    std::string rank;
    std::istringstream rs(placement);
    while (std::getline(rs, rank, '/')) ranks.push_back(swap_case(rank));
    std::string flipped;
    for (auto it = ranks.rbegin(); it != ranks.rend(); ++it) {
        if (!flipped.empty()) flipped += '/';
        flipped += *it;
    }

    std::string rights;
    if (castling != "-") {
        const std::string swapped = swap_case(castling);
        for (char c : std::string("KQkq"))
            if (swapped.find(c) != std::string::npos) rights += c;
    }
    if (rights.empty()) rights.push_back('-');

    if (ep != "-" && ep.size() >= 2) ep[1] = static_cast<char>('1' + ('8' - ep[1]));

    return flipped + (side == "w" ? " b " : " w ") + rights + " " + ep + " " + half + " " + full;
}
