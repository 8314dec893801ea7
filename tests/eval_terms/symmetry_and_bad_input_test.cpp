// Colour symmetry of every term, and positions outside the evaluation's normal
// domain: pawns on the first or last rank, missing kings.
#include "eval_terms_fixture.h"

namespace {

// None of these positions is colour-symmetric, so a term that mixes up the colours gives different
// numbers for a position and its mirror.
const char* const kAsymmetric[] = {
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "6k1/5ppp/8/1P6/8/8/2r2PPP/R5K1 b - - 0 1",
    "8/8/1P6/4k3/8/1K6/8/8 b - - 0 1",
    "rnbqkbnr/B1pppppp/1p6/8/8/8/PPPPPPPP/RN1QKBNR w KQkq - 0 1",
    "2kr3r/pp3ppp/8/2b5/4n3/2P3Bq/PP3P1P/R2Q1RK1 w - - 0 1",
    "4k3/8/8/3p4/4n3/5P2/8/4K3 w - - 0 1",
    "r2q1rk1/1p1nbppp/p2p1n2/4p3/4P1b1/1NN1BP2/PPPQ2PP/2KR1B1R w - - 0 10",
    "8/5pk1/6p1/1p5p/1P1R3P/r5P1/5PK1/8 w - - 0 40",
};

// Every per-colour term of one position.
struct Terms {
    // One pair for both colours, so mirroring negates it instead of swapping sides.
    ScorePair pawnstruct2;
    int passedfiles[2], backrank[2], singlefile[2];
    int doubled[2], isolated[2], backward[2], outposts[2], rooks[2], minors[2], pair[2], trapped[2];
    ScorePair mobility[2], shelter[2], attack[2], passers[2], rookqueen[2];
    // Shelter measured at the side's home king square, e1 or e8, wherever the king actually
    // stands.
    int shelter_home[2];
    // One signed value for both sides: the Black mirror of a case gives the negated number.
    int king_passer;
};

Terms terms_of(const Position& pos) {
    Terms t{};
    // The pawn summaries are read through the cache, the same route the evaluation uses, so the
    // entry reflects the switches in force when the entry was filled.
    const PawnEntry& e = probe_pawn_cache(pos);
    t.pawnstruct2 = e.pawnstruct2;
    for (Color c : {WHITE, BLACK}) {
        t.passedfiles[c] = e.passedfiles[c];
        t.backrank[c] = e.backrank[c];
        t.singlefile[c] = e.singlefile[c];
    }
    for (Color c : {WHITE, BLACK}) {
        t.doubled[c] = doubled_pawns(pos, c);
        t.isolated[c] = isolated_pawns(pos, c);
        t.rooks[c] = rook_placement(pos, c);
        t.minors[c] = minor_center(pos, c);
        t.pair[c] = bishop_pair(pos, c);
        t.trapped[c] = trapped_pieces(pos, c);
        t.mobility[c] = mobility(pos, c);
        t.shelter[c] = king_shelter(pos, c);
        t.attack[c] = king_attack(pos, c);
        t.passers[c] = passers2(pos, c);
        t.rookqueen[c] = rook_queen(pos, c);
        // A fixed square isolates the shelter scoring from where the king happens to be.
        t.shelter_home[c] = king_shelter_at(pos, c, c == WHITE ? SQ_E1 : SQ_E8);
    }
    // Backward pawns and outposts have one function per colour, so each is called directly.
    t.backward[WHITE] = backward_pawns_white(pos);
    t.backward[BLACK] = backward_pawns_black(pos);
    t.outposts[WHITE] = outposts_white(pos);
    t.outposts[BLACK] = outposts_black(pos);
    t.king_passer = king_passer(pos);
    return t;
}

TEST(MirrorFen, TurnsTheBoardAndSwapsColours) {
    // Ranks are reversed and the case is swapped. The side to move flips, Qk becomes Kq in KQkq
    // order, and e3 becomes e6.
    EXPECT_EQ(mirror_fen("r3k2r/8/8/8/4P3/8/8/R3K1R1 b Qk e3 0 1"), "r3k1r1/8/8/4p3/8/8/8/R3K2R w Kq e6 0 1");
    // Mirroring twice returns the same text only because each castling field here is already
    // written in KQkq order.
    for (const char* fen : kAsymmetric) EXPECT_EQ(mirror_fen(mirror_fen(fen)), fen);
}

TEST_F(EvalTermsTest, MirroredPositionSwapsEveryTerm) {
    for (const char* fen : kAsymmetric) {
        SCOPED_TRACE(fen);
        const Terms a = terms_of(at(fen));
        const Terms b = terms_of(at(mirror_fen(fen)));
        // Subtracting from a default pair negates b, since a default pair is zero.
        EXPECT_EQ(a.pawnstruct2, ScorePair() - b.pawnstruct2);
        EXPECT_EQ(a.king_passer, -b.king_passer);
        for (Color c : {WHITE, BLACK}) {
            // The other colour, so White's term in a is matched with Black's term in b.
            const Color m = c ^ 1;
            EXPECT_EQ(a.passedfiles[c], b.passedfiles[m]);
            EXPECT_EQ(a.backrank[c], b.backrank[m]);
            EXPECT_EQ(a.singlefile[c], b.singlefile[m]);
            EXPECT_EQ(a.doubled[c], b.doubled[m]);
            EXPECT_EQ(a.isolated[c], b.isolated[m]);
            EXPECT_EQ(a.backward[c], b.backward[m]);
            EXPECT_EQ(a.outposts[c], b.outposts[m]);
            EXPECT_EQ(a.rooks[c], b.rooks[m]);
            EXPECT_EQ(a.minors[c], b.minors[m]);
            EXPECT_EQ(a.pair[c], b.pair[m]);
            EXPECT_EQ(a.trapped[c], b.trapped[m]);
            EXPECT_EQ(a.mobility[c], b.mobility[m]);
            EXPECT_EQ(a.shelter[c], b.shelter[m]);
            EXPECT_EQ(a.attack[c], b.attack[m]);
            EXPECT_EQ(a.passers[c], b.passers[m]);
            EXPECT_EQ(a.rookqueen[c], b.rookqueen[m]);
            EXPECT_EQ(a.shelter_home[c], b.shelter_home[m]);
        }
    }
}

TEST_F(EvalTermsTest, MirroredPositionNegatesTheTotal) {
    // Runs once with every switch on and once with the default flags.
    for (bool all : {true, false}) {
        if (all)
            set_all_switches(true);
        else
            eval_flags = EvalFlags{};
        // Cleared after the switches change, because a cache hit would keep pairs computed under
        // the earlier switches.
        clear_pawn_cache();
        for (const char* fen : kAsymmetric) {
            // A single signed total, so the mirror must negate it.
            const int32_t a = eval_extras(at(fen));
            const int32_t b = eval_extras(at(mirror_fen(fen)));
            EXPECT_EQ(a, -b) << fen << (all ? " (all switches)" : " (defaults)");
        }
    }
}

TEST_F(EvalTermsTest, PawnsOnFirstOrLastRankAreLeftOutOfTheStructure) {
    // White pawns on a8 and h1, Black pawns on a1 and h8, plus normal pawns.
    const char* fens[] = {
        "P3k3/8/8/8/8/8/8/4K3 w - - 0 1",
        "p3k2P/8/3p4/4P3/8/8/8/P3K2p w - - 0 1",
        "PPPPkPPP/pppppppp/8/8/8/8/PPPPPPPP/ppppKppp b - - 0 1",
        "4P3/4k3/8/4P3/8/8/4K3/4p3 w - - 0 1",
    };
    // All switches on, so every term is computed on these boards.
    set_all_switches(true);
    for (const char* fen : fens) {
        Position& pos = at(fen);
        // Cleared for each position, so its entry is computed from its own pawns and not taken
        // from an earlier fill.
        clear_pawn_cache();
        (void)terms_of(pos);
        (void)eval_extras(pos);
    }
    // A lone pawn on the last rank is no passer and no structure at all.
    Position& pos = at(fens[0]);
    const PawnEntry& e = probe_pawn_cache(pos);
    EXPECT_EQ(e.pawnstruct2, ScorePair(0, 0));
    EXPECT_EQ(e.passedfiles[WHITE], 0);
    EXPECT_EQ(e.singlefile[WHITE], -1);
    EXPECT_EQ(passers2(pos, WHITE), ScorePair(0, 0));
    // e5 behind an e8 pawn is still the leading passer of its file.
    Position& p2 = at(fens[3]);
    // 0x10 is bit 4, the e-file, so only e5 is recorded as passed.
    EXPECT_EQ(probe_pawn_cache(p2).passedfiles[WHITE], 0x10);
    EXPECT_EQ(backward_pawns_white(p2), 0);
    EXPECT_EQ(isolated_pawns(p2, WHITE), -20);  // e5 -20, e8 reads the zero row
}

TEST_F(EvalTermsTest, MissingKingsReadOnlyTheirDefinedRows) {
    // All switches on, so every term runs without kings as well.
    set_all_switches(true);
    const char* fens[] = {
        "8/8/8/3p4/8/8/5PPP/8 w - - 0 1",
        "r2qk3/8/8/8/1p6/8/P7/8 w - - 0 1",
        "8/pp4p1/8/3P4/8/8/1PP2PP1/R2QK2R b KQ - 0 1",
        "6k1/1P6/8/8/8/8/8/8 b - - 0 1",
    };
    for (const char* fen : fens) {
        Position& pos = at(fen);
        // Each kingless position gets a freshly computed pawn entry.
        clear_pawn_cache();
        (void)terms_of(pos);
        (void)eval_extras(pos);
        (void)king_shelter_at(pos, WHITE, NO_SQUARE);
        (void)king_shelter_at(pos, BLACK, NO_SQUARE);
    }
    // No White king: every shelter file counts as bare (files a and b: 108),
    // plus the Black b4 pawn's storm of 30; no zone, so no attack.
    Position& pos = at(fens[1]);
    EXPECT_EQ(king_shelter_at(pos, WHITE, NO_SQUARE), 138);
    EXPECT_EQ(king_shelter(pos, WHITE), ScorePair(-138, 0));
    EXPECT_EQ(king_attack(pos, WHITE), ScorePair(0, 0));
}

}  // namespace
