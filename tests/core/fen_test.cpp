// FEN reading and writing: round trips, lenient defaults, and the error texts.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core_test_util.h"
#include "position.h"

namespace {

// The message of the error that set_fen raises, or "" when it raises none.
std::string fen_error(Position& pos, const std::string& fen) {
    try {
        pos.set_fen(fen);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(Fen, RoundTrips) {
    const char* fens[] = {
        START_FEN,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1",
        "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
        "8/8/8/8/8/8/8/8 w - - 0 1",
        "4k3/8/8/8/8/8/8/4K3 b Kq - 37 120",
    };
    Position pos;
    for (const char* fen : fens) {
        pos.set_fen(fen);
        EXPECT_EQ(fen, pos.to_fen());
    }
    pos.set_fen(START_FEN);
    EXPECT_EQ(0, pos.game_ply);
    EXPECT_EQ(WHITE, pos.side_to_move);
}

TEST(Fen, LenientFields) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"8/8/8/8/8/8/8/8 w - -", "8/8/8/8/8/8/8/8 w - - 0 1"},
        {"8/8/8/8/8/8/8/8 w", "8/8/8/8/8/8/8/8 w - - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 W - - 0 1", "4k3/8/8/8/8/8/8/4K3 b - - 0 1"},  // only "w" is White
        {"4k3/8/8/8/8/8/8/4K3 w qkQK - 0 1", "4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 w KX- - 0 1", "4k3/8/8/8/8/8/8/4K3 w K - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 w - e3 0 1", "4k3/8/8/8/8/8/8/4K3 w - e3 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 w - e3xyz 0 1", "4k3/8/8/8/8/8/8/4K3 w - e3 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 w - e9 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 w - i3 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 w - e 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 0", "4k3/8/8/8/8/8/8/4K3 b - - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 -7", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 w - - x 9", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},   // unreadable counter ends reading
        {"4k3/8/8/8/8/8/8/4K3 w - - 12", "4k3/8/8/8/8/8/8/4K3 w - - 12 1"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 3 7 extra words", "4k3/8/8/8/8/8/8/4K3 w - - 3 7"},
        {"44/8/8/8/8/8/8/4K3 w - - 0 1", "8/8/8/8/8/8/8/4K3 w - - 0 1"},       // run to file 8 accepted
        {"9/8/8/8/8/8/8/4K3 w - - 0 1", "8/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3/ w - - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},  // ninth rank with nothing on it
        {"  4k3/8/8/8/8/8/8/4K3\tw  -  -  0  1 ", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"4k3 w - - 0 1", "4k3/8/8/8/8/8/8/8 w - - 0 1"},                      // ranks not reached stay empty
    };
    Position pos;
    for (const Case& c : cases) {
        pos.set_fen(c.in);
        EXPECT_EQ(c.out, pos.to_fen()) << c.in;
    }
    pos.set_fen("4k3/8/8/8/8/8/8/4K3 w - e3 0 1");
    EXPECT_EQ(20u, pos.st->ep_square);
    pos.set_fen("4k3/8/8/8/8/8/8/4K3 w - a1 0 1");
    EXPECT_EQ(0u, pos.st->ep_square);
    pos.set_fen("4k3/8/8/8/8/8/8/4K3 b - - 0 1");
    EXPECT_EQ(1, pos.game_ply);
    pos.set_fen("4k3/8/8/8/8/8/8/4K3 b - - 0 0");
    EXPECT_EQ(0, pos.game_ply);
    pos.set_fen("4k3/8/8/8/8/8/8/4K3 w - - 0 99999999999");  // no overflow of the ply count
    EXPECT_GE(pos.game_ply, 0);
    pos.set_fen("4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1");
    EXPECT_EQ(15u, pos.st->castling_rights);  // taken as written
}

TEST(Fen, OddCountersAreBoundedAndReadBackAsWritten) {
    // Each counter text is read without an error; what to_fen writes must read back
    // to the same text, or a FEN the engine prints would not restore its position.
    struct Case {
        const char* counters;
        const char* written;
    };
    const Case cases[] = {
        {"-1 28", "0 28"},
        {"-2147483648 3", "0 3"},
        {"4294967295 1", "1073741824 1"},
        {"2147483648 6", "1073741824 6"},
        {"1073741824 2", "1073741824 2"},
        {"1073741825 2", "1073741824 2"},
        {"99999999999999999999 7", "1073741824 1"},  // beyond 64 bits: the bound, and reading ends
        {"-99999999999999999999 7", "0 1"},
        {"+5 +6", "5 6"},
        {"-0 -0", "0 1"},
        {"0 536870912", "0 536870912"},
        {"0 536870913", "0 536870912"},
        {"0 99999999999", "0 536870912"},
        {"0 -2147483649", "0 1"},
        {"5.5 9", "5 1"},   // the number ends at the dot; ".5" is no fullmove number
        {"12abc 9", "12 1"},
        {"- -", "0 1"},
    };
    Position pos;
    for (const char* side : {" w - - ", " b - - "}) {
        for (const Case& c : cases) {
            const std::string in = std::string("4k3/8/8/8/8/8/4P3/4K3") + side + c.counters;
            const std::string expected = std::string("4k3/8/8/8/8/8/4P3/4K3") + side + c.written;
            ASSERT_NO_THROW(pos.set_fen(in)) << in;
            const std::string once = pos.to_fen();
            EXPECT_EQ(expected, once) << in;
            const uint32_t rule50 = pos.st->rule50;
            pos.set_fen(once);
            EXPECT_EQ(once, pos.to_fen()) << in;
            EXPECT_EQ(rule50, pos.st->rule50) << in;
        }
    }
    // The bounds leave room for the moves of a whole game stack on top.
    pos.set_fen("4k3/8/8/8/8/8/4P3/4K3 b - - 4294967295 99999999999");
    EXPECT_EQ(1073741824u, pos.st->rule50);
    EXPECT_EQ(1073741823, pos.game_ply);
}

TEST(Fen, CountersAtTheBoundStillReadBackAfterMoves) {
    // Moves made on top of a FEN whose counters stand at the bounds push the counters
    // past them; what is written must still read back to itself.
    struct Case {
        const char* fen;
        const char* moves[4];
        const char* written;
    };
    const Case cases[] = {
        {"2B5/8/3p4/KP5r/1R3pk1/8/3P1P2/8 b - - 0 536870912", {"h5f5"},
         "2B5/8/3p4/KP3r2/1R3pk1/8/3P1P2/8 w - - 1 536870912"},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 1073741824 536870912", {"e1d1", "e8d8", "d1e1", "d8e8"},
         "4k3/8/8/8/8/8/4P3/4K3 w - - 1073741824 536870912"},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 1073741823 99", {"e1d1", "e8d8"},
         "3k4/8/8/8/8/8/4P3/3K4 w - - 1073741824 100"},
    };
    Position pos;
    for (const Case& c : cases) {
        pos.set_fen(c.fen);
        for (const char* text : c.moves) {
            if (text == nullptr) break;
            const Move m = find_move(pos, text);
            ASSERT_NE(MOVE_NONE, m) << c.fen << " " << text;
            pos.make_move(m);
        }
        const std::string written = pos.to_fen();
        EXPECT_EQ(c.written, written) << c.fen;
        pos.set_fen(written);
        EXPECT_EQ(written, pos.to_fen()) << c.fen;
    }
}

TEST(Fen, ErrorsNameTheWholeText) {
    struct Case {
        const char* fen;
        const char* prefix;
    };
    const Case cases[] = {
        {"", "bad FEN: "},
        {"   ", "bad FEN: "},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "bad FEN: "},
        {"rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "bad FEN placement: "},
        {"44P/8/8/8/8/8/8/4K3 w - - 0 1", "bad FEN placement: "},   // pawn beyond file h
        {"8/8/8/8/8/8/8/8/P w - - 0 1", "bad FEN placement: "},      // piece below rank 1
        {"8/8/8/8/8/8/8/4K3 w - - 0 1", ""},
        {"8/8/8/8/8/8/8/8/ w - - 0 1", ""},                          // nine ranks, nothing on the ninth
        {"8k/8/8/8/8/8/8/K7 w - - 0 1", "bad FEN placement: "},
        {"7k1/8/8/8/8/8/8/K7 w - - 0 1", ""},                        // a run past h with no piece after it
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN- w KQkq - 0 1", "bad FEN placement: "},
    };
    Position pos;
    for (const Case& c : cases) {
        const std::string error = fen_error(pos, c.fen);
        if (c.prefix[0] == '\0') {
            EXPECT_EQ("", error) << c.fen;
        } else {
            EXPECT_EQ(std::string(c.prefix) + c.fen, error);
        }
    }
}

TEST(Fen, StateAfterAnError) {
    Position pos;
    pos.set_fen("4k3/8/8/8/8/8/8/4K3 b - - 0 40");
    EXPECT_THROW(pos.set_fen("8/8/8"), std::invalid_argument);
    // Cleared board and root state; side and ply kept from before.
    EXPECT_EQ(0u, pos.by_color[WHITE] | pos.by_color[BLACK]);
    EXPECT_EQ(0, pos.state_index);
    EXPECT_EQ(0u, pos.st->key);
    EXPECT_EQ(64u, pos.st->ep_square);
    EXPECT_EQ(BLACK, pos.side_to_move);
    EXPECT_EQ(79, pos.game_ply);

    // Pieces read before a bad character stay with their sums.
    EXPECT_THROW(pos.set_fen("4k3/3Q4/x7/8/8/8/8/4K3 w - - 0 1"), std::invalid_argument);
    EXPECT_EQ(2, popcount(pos.occupancy()));
    EXPECT_EQ(1025, pos.st->mat);
    EXPECT_EQ(1025, pos.st->ph_mat);

    // The position is usable again afterwards.
    pos.set_fen(START_FEN);
    EXPECT_EQ(START_FEN, pos.to_fen());
}

TEST(Fen, MissingKingsAndOddPawns) {
    Position pos;
    pos.set_fen("8/8/8/8/8/8/8/4K2R w K - 0 1");  // no Black king
    EXPECT_EQ(0u, pos.st->blockers[BLACK]);
    EXPECT_EQ(0u, pos.st->pinners[WHITE]);
    EXPECT_EQ(NO_SQUARE, pos.king_square(BLACK));
    pos.set_fen("r7/8/8/8/8/8/8/8 w - - 0 1");  // side to move without a king
    EXPECT_EQ(0u, pos.st->checkers);
    pos.set_fen("P6k/8/8/8/8/8/8/p6K w - - 0 1");  // pawns on the last and first ranks
    EXPECT_EQ(0x80, pos.pawn_file_bits[WHITE][0]);
    EXPECT_EQ(0x01, pos.pawn_file_bits[BLACK][0]);
    EXPECT_EQ("P6k/8/8/8/8/8/8/p6K w - - 0 1", pos.to_fen());
}
