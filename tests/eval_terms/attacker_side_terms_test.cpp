// The terms that are counted from the attacking pieces' side, or from pawn spans,
// against direct square-by-square counts over positions reached by random play.
#include <random>
#include <vector>

#include "bitboard.h"
#include "king_danger.h"
#include "king_safety.h"
#include "movegen.h"
#include "passed_pawn_bonus.h"
#include "tables.h"
#include "eval_terms_fixture.h"

namespace {

// King danger's attack part zone square by zone square: every enemy piece that
// attacks the square counts 8.
int32_t zone_attacks_by_square(const Position& pos, Color c) {
    // Counts each pair of zone square and enemy piece separately, so one rook hitting d2, e2 and
    // f2 adds 3 (24 points), and two pieces hitting one square add 2.
    const Color e = c ^ 1;
    const Bitboard occ = pos.occupancy();
    int32_t n = 0;
    for (Bitboard zone = king_zone[pos.king_square(c)]; zone; zone &= zone - 1) {
        const Square z = lsb(zone);
        for (Bitboard b = pos.by_color[e]; b; b &= b - 1) {
            const Square s = lsb(b);
            const PieceType k = type_of(pos.board[s]);
            // Pawns read the enemy colour's pawn attack table; every other type goes through
            // attacks_by_type with the full occupancy.
            const Bitboard att = k == PAWN ? pawn_attacks[e][s] : attacks_by_type(k, s, occ);
            if (att & square_bb(z)) ++n;
        }
    }
    return 8 * n;
}

// The shield part of king danger, straight from the pawns on the board.
int32_t shield_part(const Position& pos, Color c) {
    // For a king on g1 the files f, g and h are read with front rank 2: each front square without
    // an own pawn adds 12, each file without an own pawn adds 10.
    const Square k = pos.king_square(c);
    const int f = file_of(k), r = rank_of(k);
    // A king on its far rank gets front 8 or -1, which the range check below skips, leaving only
    // the file part.
    const int front = c == WHITE ? r + 1 : r - 1;
    int32_t v = 0;
    // Files are clipped to the board, so a king on the a-file reads only files a and b.
    for (int ff = std::max(f - 1, 0); ff < std::min(f + 2, 8); ++ff) {
        if (front >= 0 && front <= 7 && pos.board[make_square(ff, front)] != make_piece(c, PAWN)) v += 12;
        if (!(pos.pieces(c, PAWN) & file_bb(ff))) v += 10;
    }
    return v;
}

// Sums the table bonus over pawns judged passed one at a time; first- and last-rank pawns are
// masked out and earn nothing.
int32_t passed_bonus_by_pawn(const Position& pos, Color c) {
    int32_t v = 0;
    for (Bitboard b = pos.pieces(c, PAWN) & ~(RANK_1_BB | RANK_8_BB); b; b &= b - 1)
        if (is_passed_pawn(pos, c, lsb(b))) v += passed_bonus[c][rank_of(lsb(b))];
    return v;
}

// king_attack with a lookup for every piece.
ScorePair king_attack_by_lookup(const Position& pos, Color c) {
    const Color e = c ^ 1;
    // No term unless the enemy has a queen and more than one piece besides pawns and king.
    if (!pos.pieces(e, QUEEN) ||
        !more_than_one(pos.by_color[e] & ~pos.by_type[PAWN] & ~pos.by_type[KING]))
        return {};
    static constexpr int32_t units_of[7] = {0, 0, 1, 1, 2, 4, 0};
    // Indexed by attacker count, capped at 15; counts 0 and 1 weigh 0, so a lone attacker adds
    // nothing.
    static constexpr int32_t weight[16] = {0, 0, 128, 192, 224, 240, 248, 252, 254, 255, 256, 256, 256, 256, 256, 256};
    const Bitboard zone = king_zone[pos.king_square(c)];
    int32_t count = 0, units = 0;
    // Each piece counts once however many zone squares it reaches, unlike the king-danger count
    // above.
    for (PieceType k : {KNIGHT, BISHOP, ROOK, QUEEN})
        for (Bitboard b = pos.pieces(e, k); b; b &= b - 1)
            if (attacks_by_type(k, lsb(b), pos.occupancy()) & zone) {
                ++count;
                units += units_of[k];
            }
    // Two attackers weigh 128, so 6 units give -(6 * 128 * 20 / 256) = -60; only the middle-game
    // half is set.
    return {-(units * weight[std::min(count, 15)] * 20 / 256), 0};
}

// Positions from random play out of a few openings and endings, every one visited.
template <typename Check>
void over_random_positions(Position& pos, Check check) {
    const char* const starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "2rq1rk1/pp1bppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/2KR1B1R w - - 0 11",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1",
    };
    // A fixed seed makes every run visit the same positions.
    std::mt19937 rng(2026);
    for (const char* fen : starts) {
        for (int game = 0; game < 8; ++game) {
            pos.set_fen(fen);
            // A game ends after 120 plies or when no legal move remains; check sees every
            // position, the start included.
            for (int ply = 0; ply < 120; ++ply) {
                check(pos);
                ScoredMove moves[MAX_MOVES];
                std::vector<Move> legal;
                for (ScoredMove* m = moves, *end = generate_moves(pos, moves); m < end; ++m)
                    if (pos.is_legal(m->move)) legal.push_back(m->move);
                if (legal.empty()) break;
                // Moves are made in place with no undo, since each game restarts from its FEN.
                pos.make_move(legal[rng() % legal.size()]);
            }
        }
    }
}

}  // namespace

TEST_F(EvalTermsTest, AttackerSideCountsMatchSquareBySquareCounts) {
    Position& pos = at("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    int checked = 0;
    over_random_positions(pos, [&](const Position& p) {
        for (Color c : {WHITE, BLACK}) {
            const int32_t danger = c == WHITE ? king_danger_white(p) : king_danger_black(p);
            // King danger must equal the square-by-square attack count plus the shield part
            // exactly.
            ASSERT_EQ(danger, zone_attacks_by_square(p, c) + shield_part(p, c)) << p.to_fen();
            Bitboard passed = 0;
            for (Bitboard b = p.pieces(c, PAWN); b; b &= b - 1)
                if (is_passed_pawn(p, c, lsb(b))) passed |= square_bb(lsb(b));
            ASSERT_EQ(passed_pawns(p, c), passed) << p.to_fen();
            const int32_t bonus = c == WHITE ? passed_pawn_bonus_white(p) : passed_pawn_bonus_black(p);
            ASSERT_EQ(bonus, passed_bonus_by_pawn(p, c)) << p.to_fen();
            const ScorePair attack = king_attack_by_lookup(p, c);
            ASSERT_EQ(king_attack(p, c), attack) << p.to_fen();
            // The first flag selects the attack and the second the shelter; with both set the sum
            // must match.
            ASSERT_EQ(king_safety_terms(p, c, true, false), attack) << p.to_fen();
            ASSERT_EQ(king_safety_terms(p, c, false, true), king_shelter(p, c)) << p.to_fen();
            ASSERT_EQ(king_safety_terms(p, c, true, true), attack + king_shelter(p, c)) << p.to_fen();
        }
        ++checked;
    });
    // Five starts, eight games and 120 plies allow at most 4800 checks; more than 3000 shows most
    // games ran long.
    EXPECT_GT(checked, 3000);
}
