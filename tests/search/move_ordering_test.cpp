// Ordering scores of the main/root scorer and the quiescence scorer, and the
// stable order they produce.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "movegen.h"
#include "pst.h"
#include "search_fixture.h"
#include "see.h"
#include "tables.h"

namespace {

// White: promotions on b7 (quiet to b8, capturing on a8), en passant e5xd6,
// and a queen capture on d5 that loses the queen to e6xd5.
const char* const ORDERING_FEN = "r3k3/1P6/4p3/3pP3/8/8/8/3QK3 w - d6 0 1";

// Holds a scored move list, in generation order before sorting, so tests can look up single scores
// or read the whole order.
struct Scored {
    std::vector<ScoredMove> list;
    // A missing move records a test failure and returns 0, so the caller's comparison fails too
    // rather than crashing.
    int32_t score_of(Move m) const {
        for (const ScoredMove& sm : list)
            if (sm.move == m) return sm.score;
        ADD_FAILURE() << "move not in list: " << move_to_uci(m);
        return 0;
    }
    std::vector<std::string> order() const {
        std::vector<std::string> out;
        for (const ScoredMove& sm : list) out.push_back(move_to_uci(sm.move));
        return out;
    }
};

// Helpers that give the scorers the same legal list, in the generator's order. Ties keep that
// order, so the expected sequences depend on it.
class MoveOrderingTest : public SearchTest {
protected:
    // The generator makes pseudo-legal moves; is_legal drops the ones that leave the king in
    // check.
    std::vector<ScoredMove> generated() const {
        ScoredMove buf[MAX_MOVES];
        ScoredMove* end = generate_moves(*pos, buf);
        std::vector<ScoredMove> out;
        for (ScoredMove* sm = buf; sm < end; ++sm)
            if (pos->is_legal(sm->move)) out.push_back(*sm);
        return out;
    }
    // Runs the main-search scorer, which also uses the table move, killers, countermoves and
    // history for the given ply.
    Scored scored(Move tt_move, int32_t ply) const {
        Scored s{generated()};
        searcher->score_moves(*pos, MoveRange{s.list.data(), s.list.data() + s.list.size()}, tt_move, ply);
        return s;
    }
    // Runs the quiescence scorer, which sees only the board and the flag for quiet promotions.
    Scored captures_scored(bool promotions) const {
        Scored s{generated()};
        score_captures(pos->board, MoveRange{s.list.data(), s.list.data() + s.list.size()}, promotions);
        return s;
    }
};

}  // namespace

// Scores in the main scorer: a capture that does not lose is 1000000 + 10 × victim − attacker, for
// example 1000000 + 10 × 477 − 82 for pawn takes rook. En passant is a flat 1000000. Quiet
// promotions run from 900200 to 900500, and a losing capture is its exchange value − 100000.
TEST_F(MoveOrderingTest, CaptureAndPromotionScores) {
    struct Case { const char* fen; const char* move; int32_t score; };
    const Case cases[] = {
        {ORDERING_FEN, "b7a8q", 1000000 + 10 * 477 - 82},  // capturing promotion: capture score
        {ORDERING_FEN, "b7a8n", 1000000 + 10 * 477 - 82},
        {ORDERING_FEN, "e5d6", 1000000},                   // en passant, not losing
        {ORDERING_FEN, "b7b8n", 900200},
        {ORDERING_FEN, "b7b8b", 900300},
        {ORDERING_FEN, "b7b8r", 900400},
        {ORDERING_FEN, "b7b8q", 900500},
        {ORDERING_FEN, "d1d5", -943 - 100000},              // queen for a pawn
        {ORDERING_FEN, "d1d2", 0},
        {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5", 1000000 + 10 * 1025 - 82},
        {"4k3/8/8/3p4/4K3/8/8/8 w - - 0 1", "e4d5", 1000000 + 10 * 82},  // king as attacker counts 0
    };
    for (const Case& c : cases) {
        at(c.fen);
        EXPECT_EQ(scored(MOVE_NONE, 0).score_of(move(c.move)), c.score) << c.fen << " " << c.move;
    }
}

// The four capturing promotions share one score, so they keep generation order. The queen capture
// on d5 has the only negative score and ends up last.
TEST_F(MoveOrderingTest, SortedOrderPutsLosingCapturesLast) {
    at(ORDERING_FEN);
    const std::vector<std::string> order = scored(MOVE_NONE, 0).order();
    const std::vector<std::string> head(order.begin(), order.begin() + 9);
    EXPECT_EQ(head, (std::vector<std::string>{"b7a8q", "b7a8r", "b7a8b", "b7a8n", "e5d6", "b7b8q",
                                              "b7b8r", "b7b8b", "b7b8n"}));
    EXPECT_EQ(order.back(), "d1d5");
}

// The table move scores 10000000, above every other class, so even a losing capture or a quiet
// move is tried first.
TEST_F(MoveOrderingTest, TableMoveComesFirstWhateverItIs) {
    at(ORDERING_FEN);
    for (const char* tt : {"d1d5", "d1d2", "b7b8n"}) {
        const Scored s = scored(move(tt), 0);
        EXPECT_EQ(s.order().front(), tt);
        EXPECT_EQ(s.score_of(move(tt)), 10000000);
    }
    // MOVE_NULL and MOVE_NONE never match.
    EXPECT_EQ(scored(MOVE_NULL, 0).order().front(), "b7a8q");
}

// Ply 1 at black, traced: killer 1 (800000), h7h6's raw history of 700001, killer 2 (700000), the
// countermove to e2e4 (650000), then a7a6 with history 50. History is added without a cap, so it
// can pass the second killer.
TEST_F(MoveOrderingTest, KillersCountermoveAndHistoryOrderQuietMoves) {
    at(START_FEN);
    play({"e2e4"});
    const int32_t ply = 1;
    searcher->killers[ply][0] = move("b8c6");
    searcher->killers[ply][1] = move("d7d6");
    searcher->countermoves[12][28] = move("g8f6");  // reply to e2e4
    searcher->history[BLACK][48][40] = 50;          // a7a6
    searcher->history[BLACK][55][47] = 700001;      // h7h6: history has no cap
    const Scored s = scored(MOVE_NONE, ply);
    const std::vector<std::string> order = s.order();
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 5),
              (std::vector<std::string>{"b8c6", "h7h6", "d7d6", "g8f6", "a7a6"}));
    // The rest keep generation order.
    EXPECT_EQ(std::vector<std::string>(order.begin() + 5, order.end()),
              (std::vector<std::string>{"b7b6", "c7c6", "e7e6", "f7f6", "g7g6", "a7a5", "b7b5", "c7c5",
                                        "d7d5", "e7e5", "f7f5", "g7g5", "h7h5", "b8a6", "g8h6"}));
    // Killers of another ply do not count.
    EXPECT_EQ(scored(MOVE_NONE, 2).score_of(move("b8c6")), 0);
}

// One move in several roles takes the highest score: killer 1 first (800000), then killer 2
// (700000), then the countermove alone (650000).
TEST_F(MoveOrderingTest, KillerTestComesBeforeCountermove) {
    at(START_FEN);
    play({"e2e4"});
    searcher->killers[1][0] = move("g8f6");
    searcher->countermoves[12][28] = move("g8f6");
    EXPECT_EQ(scored(MOVE_NONE, 1).score_of(move("g8f6")), 800000);
    searcher->killers[1][0] = MOVE_NONE;
    searcher->killers[1][1] = move("g8f6");
    EXPECT_EQ(scored(MOVE_NONE, 1).score_of(move("g8f6")), 700000);
    searcher->killers[1][1] = MOVE_NONE;
    EXPECT_EQ(scored(MOVE_NONE, 1).score_of(move("g8f6")), 650000);
}

// Indexes are [from][to] with a1 as 0, so MOVE_NONE maps to [0][0] and MOVE_NULL to [1][1]. A
// lookup through either must give no bonus.
TEST_F(MoveOrderingTest, NoCountermoveAfterNullOrAtTheRootOfAFen) {
    at(START_FEN);
    // At a FEN root last_move is MOVE_NONE, whose [a1][a1] entry must be ignored.
    searcher->countermoves[0][0] = move("g1f3");
    EXPECT_EQ(scored(MOVE_NONE, 0).score_of(move("g1f3")), 0);

    play({"e2e4"});
    pos->make_null_move();
    searcher->countermoves[1][1] = move("g1f3");  // [from][to] of MOVE_NULL
    EXPECT_EQ(scored(MOVE_NONE, 2).score_of(move("g1f3")), 0);
    pos->unmake_null_move();
}

// No exchange test here, so the queen takes the guarded pawn at 1000000 + 820 − 1025. Quiet moves
// are 100000. Without the promotions flag a quiet promotion scores as a quiet move; with it, it
// scores 500000 plus the same 200..500 step.
TEST_F(MoveOrderingTest, QuiescenceScorerLooksOnlyAtTheBoard) {
    at(ORDERING_FEN);
    const Scored plain = captures_scored(false);
    EXPECT_EQ(plain.score_of(move("d1d5")), 1000000 + 10 * 82 - 1025);  // no exchange test
    EXPECT_EQ(plain.score_of(move("e5d6")), 1000000);
    EXPECT_EQ(plain.score_of(move("b7a8q")), 1000000 + 10 * 477 - 82);
    EXPECT_EQ(plain.score_of(move("b7b8q")), 100000);
    EXPECT_EQ(plain.score_of(move("d1d2")), 100000);

    const Scored promos = captures_scored(true);
    EXPECT_EQ(promos.score_of(move("b7b8n")), 500200);
    EXPECT_EQ(promos.score_of(move("b7b8q")), 500500);
    EXPECT_EQ(promos.score_of(move("d1d2")), 100000);
    // Equal scores keep generation order: the quiet tail is the generator's order.
    const std::vector<std::string> order = promos.order();
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 6),
              (std::vector<std::string>{"b7a8q", "b7a8r", "b7a8b", "b7a8n", "e5d6", "d1d5"}));
}

// Pairs are {move, score}. Stable descending order gives the 7s as 2, 5, then the 5s as 1, 3, 6,
// then 4. The empty range must be a no-op.
TEST(MoveOrdering, SortIsStableAndDescending) {
    ScoredMove list[6] = {{1, 5}, {2, 7}, {3, 5}, {4, -1}, {5, 7}, {6, 5}};
    sort_moves(MoveRange{list, list + 6});
    const Move expected[6] = {2, 5, 1, 3, 6, 4};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list[i].move, expected[i]) << i;
    sort_moves(MoveRange{list, list});  // empty range
}

// std::stable_sort with a greater-than test serves as the model order. sort_moves and MovePicker
// must both reproduce it, moves and scores, for every length and score spread.
TEST(MoveOrdering, SortAndPickerGiveTheStableOrderOfAnyList) {
    // Lists of every length class with many equal scores, negative and very large ones.
    std::mt19937 rng(12345);
    const int32_t spread[] = {2, 5, 1000, 20000000};
    // Lengths cover the empty list, single moves, small and large lists and 256, so every size
    // class in the sorters is reached.
    for (int32_t n : {0, 1, 2, 3, 4, 7, 12, 13, 30, 64, 218, 256}) {
        for (int32_t range : spread) {
            std::vector<ScoredMove> list(static_cast<size_t>(n));
            for (int32_t i = 0; i < n; ++i)
                list[static_cast<size_t>(i)] = {static_cast<Move>(i + 1),
                                                static_cast<int32_t>(rng() % static_cast<uint32_t>(range)) - range / 2};
            std::vector<ScoredMove> expected = list;
            std::stable_sort(expected.begin(), expected.end(),
                             [](const ScoredMove& a, const ScoredMove& b) { return a.score > b.score; });

            std::vector<ScoredMove> sorted = list;
            sort_moves(MoveRange{sorted.data(), sorted.data() + n});
            std::vector<ScoredMove> picked_list = list;
            MovePicker picker(MoveRange{picked_list.data(), picked_list.data() + n});
            for (int32_t i = 0; i < n; ++i) {
                const size_t k = static_cast<size_t>(i);
                EXPECT_EQ(sorted[k].move, expected[k].move) << "n " << n << " range " << range << " at " << i;
                EXPECT_EQ(sorted[k].score, expected[k].score);
                EXPECT_EQ(picker.next(), expected[k].move) << "n " << n << " range " << range << " at " << i;
            }
            // An exhausted picker returns MOVE_NONE.
            EXPECT_EQ(picker.next(), MOVE_NONE);
        }
    }
}

// Recomputes each capture's expected score from static_exchange_eval and the board, so the
// scorer's rules are checked over many captures, not only hand-picked ones.
TEST_F(MoveOrderingTest, CaptureScoresFollowTheExchangeValue) {
    // Positions full of captures by cheaper and dearer pieces, defended and not,
    // with en passant and capturing promotions.
    const char* const fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "1k1r3r/pp2qpp1/2n1bn1p/2ppp3/3PP1Q1/2PBBN1P/PP3PP1/R4RK1 w - c6 0 14",
        ORDERING_FEN,
    };
    for (const char* fen : fens) {
        at(fen);
        const Scored s = scored(MOVE_NONE, 0);
        for (const ScoredMove& sm : s.list) {
            const Move m = sm.move;
            if (!is_capture(*pos, m)) continue;
            const int32_t see = static_exchange_eval(*pos, m);
            // Losing captures get their exchange value − 100000, en passant gets 1000000, and the
            // rest get 1000000 + 10 × victim − attacker.
            const int32_t expected =
                see < 0 ? see - 100000
                : move_kind(m) == MOVE_EN_PASSANT
                    ? 1000000
                    : 1000000 + 10 * piece_value[type_of(pos->board[move_to(m)])] -
                          piece_value[type_of(pos->board[move_from(m)])];
            EXPECT_EQ(sm.score, expected) << fen << " " << move_to_uci(m);
        }
    }
}

namespace {

// The exchange on the destination with every attacker looked up afresh at each step.
int32_t exchange_by_full_lookups(const Position& pos, Move m) {
    // A reference exchange: each step recomputes attackers from the current occupancy, so pieces
    // behind a captured one join as the line opens. Quiet moves and an empty from-square give 0.
    const Square from = move_from(m), to = move_to(m);
    if (pos.board[from] == 0) return 0;
    int32_t gain[32];
    Bitboard occ;
    if (move_kind(m) == MOVE_EN_PASSANT) {
        gain[0] = see_value[PAWN];
        // The en passant victim stands behind the destination, 8 squares toward the mover, and is
        // removed from the occupancy along with the mover.
        occ = (pos.occupancy() & ~square_bb(from) & ~square_bb(pos.side_to_move == WHITE ? to - 8 : to + 8)) |
              square_bb(to);
    } else {
        if (pos.board[to] == 0) return 0;
        gain[0] = see_value[type_of(pos.board[to])];
        occ = pos.occupancy() & ~square_bb(from) & ~square_bb(to);
    }
    PieceType on_square = type_of(pos.board[from]);
    // The mover already stands on the square, so the reply comes from the other side.
    Color side = pos.side_to_move ^ 1;
    int d = 0;
    for (;;) {
        // Masking with occ drops pieces already used in the exchange, which square_attackers might
        // still report.
        const Bitboard attackers = pos.square_attackers(to, occ) & pos.by_color[side] & occ;
        if (!attackers) break;
        // At most 30 replies, so gain[d] stays within its 32 entries.
        if (d == 30) break;
        // Takes the lowest-numbered piece type among the attackers.
        PieceType kind = PAWN;
        while (!(attackers & pos.by_type[kind])) ++kind;
        ++d;
        // gain[d] is the value of the piece now on the square, less the opponent's score from the
        // step before.
        gain[d] = see_value[on_square] - gain[d - 1];
        // If neither standing pat nor capturing can help the side to move, the step is dropped and
        // the exchange ends.
        if (std::max(-gain[d - 1], gain[d]) < 0) {
            --d;
            break;
        }
        // Only the one capturing piece leaves the occupancy, so any second piece of that type
        // stays for a later step.
        occ &= ~square_bb(lsb(attackers & pos.by_type[kind]));
        on_square = kind;
        side ^= 1;
    }
    // Folds the list backward, each side choosing between capturing and stopping, so gain[0] is
    // the mover's result.
    for (int i = d; i >= 1; --i) gain[i - 1] = -std::max(-gain[i - 1], gain[i]);
    return gain[0];
}

}  // namespace

// Random games from tactical positions test every legal move against the reference and see_loses,
// quiet ones included. A fixed seed makes the play the same each run.
TEST_F(MoveOrderingTest, ExchangeValuesMatchFreshLookupsOverRandomPlay) {
    std::mt19937 rng(77);
    int captures = 0;
    for (const char* fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                            "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
                            "2rq1rk1/pp1bppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/2KR1B1R w - - 0 11"}) {
        for (int game = 0; game < 10; ++game) {
            at(fen);
            for (int ply = 0; ply < 80; ++ply) {
                std::vector<ScoredMove> legal = generated();
                if (legal.empty()) break;
                for (const ScoredMove& sm : legal) {
                    const int32_t see = static_exchange_eval(*pos, sm.move);
                    ASSERT_EQ(see, exchange_by_full_lookups(*pos, sm.move)) << pos->to_fen() << " " << move_to_uci(sm.move);
                    ASSERT_EQ(see_loses(*pos, sm.move), see < 0) << pos->to_fen() << " " << move_to_uci(sm.move);
                    captures += is_capture(*pos, sm.move);
                }
                // The move is chosen only after every legal move in the position has been checked.
                pos->make_move(legal[rng() % legal.size()].move);
            }
        }
    }
    // More than 1000 captures must have been checked, so the agreement covers real exchanges, not
    // mostly quiet moves.
    EXPECT_GT(captures, 1000);
}
