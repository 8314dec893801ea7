// Polyglot keys, conversion of book entries into moves of the position, and the
// weighted draw with the book's own generator.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "book_probe.h"
#include "movegen.h"
#include "opening_book.h"
#include "position.h"
#include "test_support.h"

namespace {

// Plays coordinate moves; fails the test on a move that is not legal here.
void play(Position& pos, const std::string& moves) {
    std::istringstream words(moves);
    std::string text;
    while (words >> text) {
        ScoredMove list[MAX_MOVES];
        ScoredMove* end = generate_moves(pos, list);
        Move found = MOVE_NONE;
        for (ScoredMove* m = list; m != end; ++m)
            if (move_to_uci(m->move) == text && pos.is_legal(m->move)) found = m->move;
        ASSERT_NE(found, MOVE_NONE) << text << " in " << pos.to_fen();
        pos.make_move(found);
    }
}

// Polyglot move text: from, to, and a promotion code (0 none, 1 knight .. 4 queen; 5-7 invalid).
uint16_t pg(const std::string& text, int promo = 0) {
    const int ff = text[0] - 'a', fr = text[1] - '1', tf = text[2] - 'a', tr = text[3] - '1';
    return static_cast<uint16_t>(tf | tr << 3 | ff << 6 | fr << 9 | promo << 12);
}

struct Weighted {
    std::string move;
    uint16_t weight;
    int promo = 0;
};

// A book of entries for `pos` only, wrapped by entries of neighbouring keys.
OpeningBook book_for(const Position& pos, const std::vector<Weighted>& moves) {
    OpeningBook book;
    const uint64_t key = polyglot_key(pos);
    book.entries.push_back({key - 1, pg("a2a3"), 500});
    for (const Weighted& w : moves) book.entries.push_back({key, pg(w.move, w.promo), w.weight});
    book.entries.push_back({key + 1, pg("a2a3"), 500});
    book.name = "test";
    return book;
}

class BookProbe : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensure_tables(); }

    // Text of the probe's move, or "none"; also checks rng moves only on a draw.
    std::string probe_text(const Position& pos, const OpeningBook& book) {
        const uint64_t before = rng;
        const auto hit = probe_book(pos, book, rng);
        if (!hit) {
            EXPECT_EQ(rng, before) << "a probe without a draw must not advance the generator";
            return "none";
        }
        EXPECT_NE(rng, before);
        return move_to_uci(hit->move);
    }

    uint64_t rng = BOOK_RNG_SEED;
};

}  // namespace

TEST_F(BookProbe, PublishedPolyglotKeys) {
    struct Case {
        const char* moves;
        uint64_t key;
    };
    // The published Polyglot examples, including lost castling rights and
    // en-passant files that count only when a capture is possible.
    const Case cases[] = {
        {"", 0x463B96181691FC9CULL},
        {"e2e4", 0x823C9B50FD114196ULL},
        {"e2e4 d7d5", 0x0756B94461C50FB0ULL},
        {"e2e4 d7d5 e4e5", 0x662FAFB965DB29D4ULL},
        {"e2e4 d7d5 e4e5 f7f5", 0x22A48B5A8E47FF78ULL},
        {"e2e4 d7d5 e4e5 f7f5 e1e2", 0x652A607CA3F242C1ULL},
        {"e2e4 d7d5 e4e5 f7f5 e1e2 e8f7", 0x00FDD303C946BDD9ULL},
        {"a2a4 b7b5 h2h4 b5b4 c2c4", 0x3C8123EA7B067637ULL},
        {"a2a4 b7b5 h2h4 b5b4 c2c4 b4c3 a1a3", 0x5C3F9B829B279560ULL},
    };
    Position pos;
    for (const Case& c : cases) {
        pos.set_startpos();
        play(pos, c.moves);
        EXPECT_EQ(polyglot_key(pos), c.key) << "after '" << c.moves << "'";
    }
}

TEST_F(BookProbe, KeyFollowsCastlingRightsAndEnPassantOfFen) {
    Position pos;
    pos.set_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    const uint64_t all = polyglot_key(pos);
    const char* rights[4] = {"Qkq", "Kkq", "KQq", "KQk"};  // each drops one right, in key order
    for (int i = 0; i < 4; ++i) {
        pos.set_fen(std::string("r3k2r/8/8/8/8/8/8/R3K2R w ") + rights[i] + " - 0 1");
        EXPECT_EQ(polyglot_key(pos) ^ all, polyglot_random64[768 + i]) << rights[i];
    }

    // A pinned pawn still counts for the en-passant file: the e5 pawn is pinned on the
    // e-file by the rook on e8 against the king on e1.
    pos.set_fen("4r2k/8/8/3pP3/8/8/8/4K3 w - d6 0 2");
    const uint64_t with_ep = polyglot_key(pos);
    pos.set_fen("4r2k/8/8/3pP3/8/8/8/4K3 w - - 0 2");
    EXPECT_EQ(with_ep ^ polyglot_key(pos), polyglot_random64[772 + 3]);

    // No pawn of the side to move beside the double-pushed pawn: no en-passant key.
    pos.set_fen("4r2k/8/8/3p4/4P3/8/8/4K3 w - d6 0 2");
    const uint64_t without_capture = polyglot_key(pos);
    pos.set_fen("4r2k/8/8/3p4/4P3/8/8/4K3 w - - 0 2");
    EXPECT_EQ(without_capture, polyglot_key(pos));
}

TEST_F(BookProbe, DrawPrefersHeavyEntriesInProportion) {
    Position pos;
    const OpeningBook book =
        book_for(pos, {{"e2e4", 4000}, {"d2d4", 1200}, {"g1f3", 37}, {"c2c4", 19}, {"b2b3", 5}});

    // The generator's first outputs from its seed give r = 2611, 1928, 2991, 1482, 3926, 4976
    // over a total of 5237.
    const std::vector<std::string> first = {"e2e4", "e2e4", "e2e4", "e2e4", "e2e4", "d2d4"};
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(probe_text(pos, book), first[i]) << "draw " << i;
        if (i == 0) {
            EXPECT_EQ(rng, 0xB94B508E8F1238E4ULL);
        }
    }

    std::map<std::string, int> counts;
    constexpr int draws = 52370;
    for (int i = 0; i < draws; ++i) ++counts[probe_text(pos, book)];
    EXPECT_EQ(counts.count("c2c4"), 0u);
    EXPECT_EQ(counts.count("b2b3"), 0u);
    EXPECT_NEAR(counts["e2e4"], 40000, 800);
    EXPECT_NEAR(counts["d2d4"], 12000, 500);
    EXPECT_NEAR(counts["g1f3"], 370, 100);

    const auto hit = probe_book(pos, book, rng);
    ASSERT_TRUE(hit);
    EXPECT_GE(hit->weight, 37);
}

TEST_F(BookProbe, LightEntriesAreDrawnWhenNothingIsPreferred) {
    Position pos;
    // The heavy entry is illegal here, so only the light ones remain.
    const OpeningBook book = book_for(pos, {{"e2e5", 9000}, {"e2e4", 15}, {"d2d4", 5}});
    std::map<std::string, int> counts;
    for (int i = 0; i < 20000; ++i) ++counts[probe_text(pos, book)];
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_NEAR(counts["e2e4"], 15000, 500);
    EXPECT_NEAR(counts["d2d4"], 5000, 500);

    // Weight 20 is already preferred, 19 not yet.
    const OpeningBook edge = book_for(pos, {{"d2d4", 19}, {"e2e4", 20}});
    for (int i = 0; i < 200; ++i) EXPECT_EQ(probe_text(pos, edge), "e2e4");
}

TEST_F(BookProbe, NothingToPlay) {
    Position pos;
    EXPECT_EQ(probe_text(pos, book_for(pos, {{"e2e4", 0}, {"d2d4", 0}})), "none");
    EXPECT_EQ(probe_text(pos, book_for(pos, {{"e2e5", 100}, {"e1e2", 100}, {"a1a1", 50}})), "none");
    EXPECT_EQ(probe_text(pos, OpeningBook{}), "none");
    play(pos, "e2e4");
    OpeningBook other;
    other.entries = {{1, pg("e7e5"), 10}, {~uint64_t{0}, pg("e7e5"), 10}};
    EXPECT_EQ(probe_text(pos, other), "none");
}

TEST_F(BookProbe, CastlingOnlyInThePolyglotFormAndOnlyWithTheRight) {
    struct Case {
        const char* fen;
        const char* entry;
        const char* expected;
    };
    const Case cases[] = {
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", "e1h1", "e1g1"},
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", "e1a1", "e1c1"},
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 0 1", "e8h8", "e8g8"},
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 0 1", "e8a8", "e8c8"},
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w Qkq - 0 1", "e1h1", "none"},   // right gone
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQk - 0 1", "e8a8", "none"},
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", "e1g1", "none"},  // two-square form
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 0 1", "e8c8", "none"},
        {"4k3/8/8/8/8/8/8/4K2R w - - 0 1", "e1f1", "e1f1"},                        // plain king move
    };
    for (const Case& c : cases) {
        Position pos;
        pos.set_fen(c.fen);
        rng = BOOK_RNG_SEED;
        const auto hit = probe_book(pos, book_for(pos, {{c.entry, 50}}), rng);
        EXPECT_EQ(hit ? move_to_uci(hit->move) : "none", c.expected) << c.fen << " " << c.entry;
        if (hit && std::string(c.expected) != c.entry) {
            EXPECT_EQ(hit->move & 0xC000, MOVE_CASTLING);
        }
    }
}

TEST_F(BookProbe, MovesThatExposeTheKingAreSkipped) {
    Position pos;
    // The knight on e2 is pinned by the rook on e8; f1 is covered by the knight on g3.
    pos.set_fen("4r1k1/8/8/8/8/6n1/4N3/4K3 w - - 0 1");
    EXPECT_EQ(probe_text(pos, book_for(pos, {{"e2c3", 3000}, {"e1f1", 2000}})), "none");
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(probe_text(pos, book_for(pos, {{"e2c3", 3000}, {"e1f1", 2000}, {"e1d2", 20}})), "e1d2");
}

TEST_F(BookProbe, PromotionsAndEnPassant) {
    Position pos;
    pos.set_fen("8/1P4k1/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(probe_text(pos, book_for(pos, {{"b7b8", 100, 4}})), "b7b8q");
    EXPECT_EQ(probe_text(pos, book_for(pos, {{"b7b8", 100, 1}})), "b7b8n");
    EXPECT_EQ(probe_text(pos, book_for(pos, {{"b7b8", 100, 0}})), "none");  // a push to the last rank needs a piece
    // Codes 5-7 lie outside the format: skipped, never used as an index.
    for (int code = 5; code <= 7; ++code)
        EXPECT_EQ(probe_text(pos, book_for(pos, {{"b7b8", 100, code}})), "none") << code;
    EXPECT_EQ(probe_text(pos, book_for(pos, {{"b7b8", 100, 7}, {"b7b8", 30, 2}})), "b7b8b");

    pos.set_startpos();
    play(pos, "e2e4 d7d5 e4e5 f7f5");
    const auto hit = probe_book(pos, book_for(pos, {{"e5f6", 60}}), rng);
    ASSERT_TRUE(hit);
    EXPECT_EQ(move_to_uci(hit->move), "e5f6");
    EXPECT_EQ(hit->move & 0xC000, MOVE_EN_PASSANT);
    EXPECT_EQ(hit->weight, 60);
}

TEST_F(BookProbe, BuiltInBookAnswersTheOpeningWithLegalMoves) {
    OpeningBook book;
    load_embedded_image(book, embedded_book());
    Position pos;
    const std::string fen_before = pos.to_fen();
    const auto hit = probe_book(pos, book, rng);
    ASSERT_TRUE(hit);
    EXPECT_GE(hit->weight, BOOK_PREFERRED_WEIGHT);
    EXPECT_EQ(pos.to_fen(), fen_before);  // the probe leaves the position alone

    // Follow the book for a few plies; every answer must be playable.
    for (int ply = 0; ply < 8; ++ply) {
        const auto move = probe_book(pos, book, rng);
        if (!move) break;
        play(pos, move_to_uci(move->move));
    }
    EXPECT_GE(pos.game_ply, 2);
}
