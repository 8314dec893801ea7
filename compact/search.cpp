/*
 * Runs the engine's alpha-beta search on shared global state. ply_state holds, for each ply, the
 * window, remaining depth, killers, path hash, PV and move list, and each parent writes its
 * child's alpha, beta, depth and flags before recursing. search_root tries every legal root move
 * in generation order. search adds null move, single-reply and check extensions, killer ordering
 * and a path-repetition test, then hands depth 0 to quiesce, which follows only captures, en
 * passant and promotions. Once count_node sets stop, every node returns its alpha at once.
 */
#include "search.h"

#include <cstring>

#include "clock.h"
#include "eval_tables.h"
#include "evaluate.h"
#include "game_history.h"

namespace compact {

PlyState ply_state[SEARCH_PLIES];

Move root_best;
int32_t root_depth = 0;
int32_t pv_on = 0;
int32_t stop = 0;
int32_t deadline = 0;
uint32_t nodes = 0;
uint32_t qnodes = 0;
uint32_t capnodes = 0;
int32_t maxply = 0;
uint32_t seecalls = 0;
uint32_t seepruned = 0;

namespace {

// At the lowest clocks the budget leaves as little as 5 ms in reserve, so the clock is read
// often enough that the search ends within about a millisecond of its deadline.
constexpr uint32_t CLOCK_CHECK_INTERVAL = 1024;
constexpr int QUIESCE_EXTRA_PLIES = 5;
constexpr int MAX_CHECK_EXTENSIONS = 2;  // consecutive ones on a path
constexpr int32_t DELTA_MARGIN = 200;

// Captures rank above everything else, scored as 10000 plus eight times the victim's value minus
// the attacker's value, so a cheap piece taking a dear one comes first. En passant and promotions
// get fixed scores, then the two killers, and quiet moves score 0.
inline int32_t order_score(const Move& m, int ply) {
    const int8_t victim = board.squares[m.to];
    if (victim != 0) return 10000 + 8 * piece_value[kind_of(victim)] - piece_value[kind_of(board.squares[m.from])];
    if (m.flag == FLAG_EN_PASSANT) return 10700;
    if (m.flag == FLAG_PROMOTION) return 16000;
    const int32_t key = move_key(m);
    if (key == ply_state[ply].killer1) return 9000;
    if (key == ply_state[ply].killer2) return 8000;
    return 0;
}

// The null move is only tried by a side that has more than king and pawns.
bool side_to_move_has_piece() {
    const bool white = board.white_to_move != 0;
    // Scans 0x88 squares up to 0x77, skipping the off-board half; negating the code for black
    // makes kind positive only for the side to move's pieces.
    for (int sq = 0; sq < 0x78; ++sq) {
        if (!on_board(sq)) continue;
        const int8_t p = board.squares[sq];
        const int kind = white ? p : -p;
        if (kind >= KNIGHT && kind <= QUEEN) return true;
    }
    return false;
}

// Prepends m to the child's line, capped at PV_MAX so the copy stays inside pv; a negative child
// length counts as empty.
inline void copy_pv(PlyState& node, const Move& m, const PlyState& child) {
    node.pv[0] = m;
    int n = child.pv_len < PV_MAX - 1 ? child.pv_len : PV_MAX - 1;
    if (n < 0) n = 0;
    std::memcpy(&node.pv[1], child.pv, sizeof(Move) * static_cast<size_t>(n));
    node.pv_len = n + 1;
}

inline void note_max_ply(int32_t ply) {
    if (ply > maxply) maxply = ply;
}

// Counts a node. With a deadline set, every node whose count is a multiple of the interval
// reads the clock: all three searches count through here, so no stretch of the interval's
// length passes without a reading, however the nodes are spread over them.
inline void count_node() {
    ++nodes;
    if (deadline != 0 && nodes % CLOCK_CHECK_INTERVAL == 0 && clock_ms() >= deadline) stop = 1;
}

}  // namespace

void clear_killers_and_null_marks() {
    for (PlyState& s : ply_state) {
        s.killer1 = 0;
        s.killer2 = 0;
        s.null_done = 0;
    }
}

// One selection-sort step: the best-scoring move in [start, end) is swapped to start, so calling
// it for each index in turn visits moves best first without sorting up front. On equal scores the
// earliest move wins.
void pick_next_move(Move* list, int32_t end, int32_t start, int32_t ply) {
    int32_t best_score = -1;
    int32_t best_index = start;
    for (int32_t i = start; i < end; ++i) {
        const int32_t score = order_score(list[i], ply);
        if (score > best_score) {
            best_score = score;
            best_index = i;
        }
    }
    if (best_index != start) {
        const Move tmp = list[start];
        list[start] = list[best_index];
        list[best_index] = tmp;
    }
}

// Moves are copied locally because each child search regenerates move_list. Beta stays ROOT_BETA
// while alpha rises, so each later move is searched with the window (-ROOT_BETA, -alpha).
int32_t search_root(int32_t depth) {
    count_node();
    root_best = Move{};
    Move moves[MAX_MOVES];
    const int n = generate_moves();
    std::memcpy(moves, move_list, sizeof(Move) * static_cast<size_t>(n));

    PlyState& root = ply_state[0];
    PlyState& child = ply_state[1];
    root.alpha = ROOT_ALPHA;
    root.beta = ROOT_BETA;
    root.check_ext = 0;
    child.check_ext = 0;
    int32_t best = ROOT_ALPHA;

    for (int i = 0; i < n; ++i) {
        Undo undo;
        make_move(&moves[i], &undo);
        if (!mover_king_safe()) {
            unmake_move(&undo);
            continue;
        }
        child.null_done = 0;
        child.depth = depth - 1;
        child.beta = -root.alpha;
        child.alpha = -root.beta;
        // The hash of the position after the move goes into root.path_hash for the children's
        // repetition test. A match with the game's history overrides the searched score.
        const uint32_t h = position_hash();
        root.path_hash = h;
        int32_t v = -search(1);
        for (int k = 0; k < position_history_count; ++k) {
            if (position_history[k] == h) {
                v = 0;  // back to a position of the game: a draw by repetition
                break;
            }
        }
        if (v > root.alpha) {
            root.alpha = v;
            root_best = moves[i];
            if (pv_on) copy_pv(root, moves[i], child);
        }
        // best follows root.alpha, so it stays ROOT_ALPHA when no root move is legal.
        best = root.alpha;
        unmake_move(&undo);
    }
    return best;
}

int32_t search(int32_t ply) {
    PlyState& node = ply_state[ply];
    const int32_t b = node.beta;
    count_node();
    note_max_ply(ply);
    // Past the deadline every node gives up before any work, the deepest ones included.
    if (stop) return node.alpha;
    if (ply >= MAX_SEARCH_PLY) return evaluate();
    if (pv_on) node.pv_len = 0;
    const int32_t d = node.depth;
    // The same ply's state, with the alpha and beta its parent set, is handed to quiesce.
    if (d <= 0) return quiesce(ply);

    const uint32_t h = position_hash();
    node.path_hash = h;
    // Only plies two apart have the same side to move, so only those are compared; a match scores
    // PATH_REPETITION_SCORE.
    for (int k = ply - 2; k >= 0; k -= 2) {
        if (ply_state[k].path_hash == h) return PATH_REPETITION_SCORE;
    }

    PlyState& child = ply_state[ply + 1];
    // Null move is skipped at depth 1, right after another null move, without a piece other than
    // king and pawns, and in check. The side passes with en passant cleared, and a zero-width
    // window at b is searched with depth reduced by three (d = 5 gives a child depth of 2). Side
    // and ep square are restored before the cutoff test.
    if (d != 1 && node.null_done == 0 && side_to_move_has_piece() && !side_to_move_in_check()) {
        child.depth = d - 3;
        const int32_t saved_ep = board.ep_square;
        board.ep_square = NO_SQUARE;
        board.white_to_move ^= 1;
        child.null_done = 1;
        child.alpha = -b;
        child.beta = 1 - b;
        const int32_t v = -search(ply + 1);
        board.ep_square = saved_ep;
        board.white_to_move ^= 1;
        if (v >= b) return b;
    }

    // Ordinary children may try a null move again.
    child.null_done = 0;
    const int n = generate_moves();
    // This ply keeps its own copy of the moves, because children overwrite move_list.
    std::memcpy(node.moves, move_list, sizeof(Move) * static_cast<size_t>(n));

    bool searched = false;
    if (n > 0) {
        // capnodes is counted once for each node that has at least one capture or en passant among
        // its pseudo-legal moves.
        for (int i = 0; i < n; ++i) {
            if (board.squares[node.moves[i].to] != 0 || node.moves[i].flag == FLAG_EN_PASSANT) {
                ++capnodes;
                break;
            }
        }

        // Counts legal moves up to two; exactly one adds a ply to that move's depth (single
        // reply).
        int legal = 0;
        for (int i = 0; i < n && legal < 2; ++i) {
            Undo undo;
            make_move(&node.moves[i], &undo);
            if (mover_king_safe()) ++legal;
            unmake_move(&undo);
        }
        const int single = legal == 1 ? 1 : 0;

        for (int i = 0; i < n; ++i) {
            pick_next_move(node.moves, n, i, ply);
            const Move m = node.moves[i];
            Undo undo;
            make_move(&m, &undo);
            if (!mover_king_safe()) {
                unmake_move(&undo);
                continue;
            }
            int ext = 0;
            child.check_ext = 0;
            // A move giving check adds a ply, at most MAX_CHECK_EXTENSIONS in a row, because
            // check_ext restarts at 0 after any non-checking move. Example: d = 3 with a single
            // reply that checks gives a child depth of 3 - 1 + 1 + 1 = 4.
            if (node.check_ext < MAX_CHECK_EXTENSIONS && ply + single + 1 != MAX_SEARCH_PLY + 1 &&
                side_to_move_in_check()) {
                ext = 1;
                child.check_ext = node.check_ext + 1;
            }
            child.depth = d - 1 + single + ext;
            child.alpha = -node.beta;
            child.beta = -node.alpha;
            const int32_t v = -search(ply + 1);
            // Fail hard: a cutoff returns the entry beta. A quiet, non-promoting cutting move
            // becomes killer1 and the old killer1 moves to killer2; repeating killer1 changes
            // nothing, so one move does not fill both slots.
            if (v >= b) {
                if (undo.captured == 0 && m.flag != FLAG_PROMOTION) {
                    const int32_t key = move_key(m);
                    if (key != node.killer1) {
                        node.killer2 = node.killer1;
                        node.killer1 = key;
                    }
                }
                unmake_move(&undo);
                return b;
            }
            if (v > node.alpha) {
                node.alpha = v;
                if (pv_on) copy_pv(node, m, child);
            }
            unmake_move(&undo);
            searched = true;
        }
    }

    // With no legal move, mate scores ply - MATE_SCORE, so a nearer mate is worse for the mated
    // side (mated at ply 3 gives -29997); stalemate scores 0.
    if (!searched) return side_to_move_in_check() ? ply - MATE_SCORE : 0;
    return node.alpha;
}

int32_t quiesce(int32_t ply) {
    PlyState& node = ply_state[ply];
    count_node();
    ++qnodes;
    note_max_ply(ply);
    if (stop) return node.alpha;
    // The ply limit of root_depth + 5 bounds the length of a capture chain.
    if (ply > root_depth + QUIESCE_EXTRA_PLIES || ply >= MAX_SEARCH_PLY) return evaluate();

    // Stand pat: the static evaluation is a lower bound for the side to move, so it can cut at
    // beta or raise alpha before any capture is tried.
    const int32_t s = evaluate();
    node.static_eval = s;
    if (s >= node.beta) return node.beta;
    if (s > node.alpha) node.alpha = s;

    const int n = generate_moves();
    int kept = 0;
    // Only captures, en passant and promotions are kept, in this ply's own array, and move_count
    // is set to their number.
    for (int i = 0; i < n; ++i) {
        const Move& m = move_list[i];
        if (board.squares[m.to] != 0 || m.flag == FLAG_EN_PASSANT || m.flag == FLAG_PROMOTION)
            node.moves[kept++] = m;
    }
    move_count = kept;

    PlyState& child = ply_state[ply + 1];
    for (int i = 0; i < kept; ++i) {
        pick_next_move(node.moves, kept, i, ply);
        const Move m = node.moves[i];
        // Delta pruning adds the victim's value and DELTA_MARGIN to the stand-pat score; en
        // passant and promotions are exempt, because their gain is not the piece on to. Example: a
        // stand pat of 100 with a victim worth 300 gives 600, which is skipped when alpha is 650.
        if (m.flag != FLAG_EN_PASSANT && m.flag != FLAG_PROMOTION &&
            node.static_eval + piece_value[kind_of(board.squares[m.to])] + DELTA_MARGIN <= node.alpha) {
            continue;  // even winning the victim outright cannot raise alpha
        }
        Undo undo;
        make_move(&m, &undo);
        if (mover_king_safe()) {
            child.alpha = -node.beta;
            child.beta = -node.alpha;
            const int32_t v = -quiesce(ply + 1);
            if (v >= node.beta) {
                unmake_move(&undo);
                return node.beta;
            }
            if (v > node.alpha) node.alpha = v;
        }
        unmake_move(&undo);
    }
    return node.alpha;
}

}  // namespace compact
