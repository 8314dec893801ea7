/*
 * Computes an exchange value by playing the capture sequence on the real board. Each change is
 * logged, gain[n] holds the balance after n captures from that capturer's view, and the log is
 * undone before returning. next_capturer supplies each side's least valuable attacker, so captures
 * alternate until one side has none or SEE_MAX_CAPTURES is reached.
 */
#include "see.h"

#include "board.h"
#include "movegen.h"

namespace compact {

const int32_t see_value[7] = {0, 100, 320, 330, 500, 900, 20000};

namespace {

struct Change {
    int square;
    int8_t previous;
};

// Least valuable attacker of `to` for one side, pawns first; returns its square or -1.
int next_capturer(int to, bool white, int* value) {
    const int8_t sign = white ? 1 : -1;
    const int8_t* cells = board.squares;
    // On the 0x88 board a white pawn captures onto to from 15 or 17 squares below, and a black
    // pawn from above.
    const int pawn_sources[2] = {white ? to - 15 : to + 15, white ? to - 17 : to + 17};
    for (int s : pawn_sources) {
        if (on_board(s) && cells[s] == sign * PAWN) {
            *value = see_value[PAWN];
            return s;
        }
    }
    int best = -1;
    int best_value = 0;
    auto consider = [&](int s, int v) {
        if (best < 0 || v < best_value) {
            best = s;
            best_value = v;
        }
    };
    // Only the first knight and king found are taken; sliders stop at the first piece on each ray.
    // A piece behind an attacker is therefore seen once the exchange has moved the front one away.
    for (int32_t d : knight_dirs) {
        int s = to + d;
        if (on_board(s) && cells[s] == sign * KNIGHT) {
            consider(s, see_value[KNIGHT]);
            break;
        }
    }
    for (int32_t d : king_dirs) {
        int s = to + d;
        if (on_board(s) && cells[s] == sign * KING) {
            consider(s, see_value[KING]);
            break;
        }
    }
    for (int32_t d : bishop_dirs) {
        for (int s = to + d; on_board(s); s += d) {
            int8_t p = cells[s];
            if (p == 0) continue;
            if (p == sign * BISHOP) consider(s, see_value[BISHOP]);
            else if (p == sign * QUEEN) consider(s, see_value[QUEEN]);
            break;
        }
    }
    for (int32_t d : rook_dirs) {
        for (int s = to + d; on_board(s); s += d) {
            int8_t p = cells[s];
            if (p == 0) continue;
            if (p == sign * ROOK) consider(s, see_value[ROOK]);
            else if (p == sign * QUEEN) consider(s, see_value[QUEEN]);
            break;
        }
    }
    *value = best_value;
    return best;
}

}  // namespace

int32_t see(uint32_t from_arg, uint32_t to_arg) {
    const int from = static_cast<int>(from_arg & 0xFF);
    const int to = static_cast<int>(to_arg & 0xFF);
    if (!on_board(from) || !on_board(to)) return 0;

    int8_t* cells = board.squares;
    Change changes[2 * SEE_MAX_CAPTURES];
    int changed = 0;
    int32_t gain[SEE_MAX_CAPTURES];

    changes[changed++] = {to, cells[to]};
    changes[changed++] = {from, cells[from]};
    gain[0] = see_value[kind_of(cells[to])];
    cells[to] = cells[from];
    cells[from] = 0;
    int32_t on_square = see_value[kind_of(cells[to])];
    int n = 1;

    // The side that answers the first capture is the opponent of the side to move.
    bool white = board.white_to_move == 0;  // the first capture is the side to move's
    while (n < SEE_MAX_CAPTURES) {
        int value = 0;
        const int s = next_capturer(to, white, &value);
        if (s < 0) break;
        // Each step is the value of the piece now standing on to, minus the previous balance.
        // Example: a pawn takes a knight that is guarded by a pawn, giving gain[0] = 320 and
        // gain[1] = 100 - 320 = -220.
        gain[n] = on_square - gain[n - 1];
        changes[changed++] = {to, cells[to]};
        changes[changed++] = {s, cells[s]};
        cells[to] = cells[s];
        cells[s] = 0;
        on_square = value;
        ++n;
        white = !white;
    }

    // Backs up from the end, since either side may decline to recapture: gain[k] becomes
    // min(gain[k], -gain[k+1]). In the example gain[0] = min(320, 220) = 220.
    for (int k = n - 2; k >= 0; --k) {
        if (-gain[k + 1] < gain[k]) gain[k] = -gain[k + 1];
    }
    // Undoing in reverse order means a square changed twice ends with its first saved content.
    while (changed > 0) {
        --changed;
        cells[changes[changed].square] = changes[changed].previous;
    }
    return gain[0];
}

}  // namespace compact
