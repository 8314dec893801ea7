/*
 * Implements the shared test helpers. ensure_tables builds the global tables once per process.
 * mirror_fen produces the colour-swapped position by reversing the rank order, swapping letter
 * case, flipping the side to move, reordering castling rights and reflecting the en-passant rank.
 */
#include "test_support.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <sstream>
#include <vector>

#include "tables.h"

void ensure_tables() {
    static std::once_flag once;
    std::call_once(once, [] { init_tables(); });
}

namespace {

std::string swap_case(std::string s) {
    for (char& ch : s) {
        const unsigned char u = static_cast<unsigned char>(ch);
        ch = std::isupper(u) ? static_cast<char>(std::tolower(u)) : static_cast<char>(std::toupper(u));
    }
    return s;
}

}  // namespace

std::string mirror_fen(const std::string& fen) {
    std::istringstream in(fen);
    // Fields missing from the input keep these defaults, so a four-field FEN still comes out with
    // six fields.
    std::string placement, side, castling = "-", ep = "-", half = "0", full = "1";
    in >> placement >> side >> castling >> ep >> half >> full;

    std::vector<std::string> ranks;
    std::stringstream ps(placement);
    for (std::string r; std::getline(ps, r, '/');) ranks.push_back(swap_case(r));
    // FEN lists rank 8 first, so after the reversal the case-swapped old rank 1 is written first,
    // as the new rank 8.
    std::reverse(ranks.begin(), ranks.end());

    std::ostringstream out;
    for (size_t i = 0; i < ranks.size(); ++i) out << (i ? "/" : "") << ranks[i];
    out << (side == "w" ? " b " : " w ");

    const std::string swapped = swap_case(castling);
    bool any = false;
    // Rights are written in KQkq order after the case swap, so "Kq" becomes "kQ" and is written as
    // "Qk".
    for (char ch : {'K', 'Q', 'k', 'q'}) {
        if (swapped.find(ch) != std::string::npos) {
            out << ch;
            any = true;
        }
    }
    if (!any) out << '-';

    // Rank r becomes 9 - r: e3 gives '1' + ('8' - '3') = '6', so e6.
    if (ep.size() >= 2 && ep[1] >= '1' && ep[1] <= '8') ep[1] = static_cast<char>('1' + ('8' - ep[1]));
    out << ' ' << ep << ' ' << half << ' ' << full;
    return out.str();
}
