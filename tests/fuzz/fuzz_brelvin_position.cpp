// brelvin's FEN reader and everything a position goes through.
//
// Input: a FEN line (empty: the start position), then bytes that choose the evaluation
// switches, the piece-square set, a walk of legal moves from the FEN, a search depth, a
// MultiPV count and whether the command-line tools run. At every position of the walk:
//   - set_fen either accepts the text or throws std::invalid_argument with the documented
//     message; an accepted position is internally consistent and equals its rebuild from
//     its own FEN text, which reads back to itself;
//   - generation: at most MAX_MOVES moves, no null moves, no duplicates, each accepted by
//     is_pseudo_legal; with one king to protect, the legal moves are exactly the moves
//     any encoding can name that is_pseudo_legal accepts and that leave the king safe, and
//     is_legal agrees with making the move and looking;
//   - make/unmake of every generated move: the position after make equals its rebuild,
//     move_gives_check agrees with the check after make, unmake restores every field;
//     the same for a null move;
//   - exchange evaluation: 0 for a quiet move, else between gain - mover and gain;
//   - perft 1 and 2 match the legal move counts, and leave the position unchanged;
//   - evaluation: the same twice, after make/unmake, and, with one king and at most one
//     queen a side and no pawn on a back rank, for the colour-mirrored position (up to
//     the rounding of the floor division in king danger);
//   - a book probe gives a legal move or none;
// the command-line tools on the FEN: "evalbatch" answers "ERROR" exactly when the reader
// rejects it and else gives the leaf value last, "eval" prints every term ending in the
// leaf value and leaves the switches alone, "perft" divides the count over the legal moves;
// and at the last position a search of depth 1-3 (when a search may run there; no deeper
// once a depth has taken 20000 nodes) gives a legal best move, legal principal variations
// and MultiPV lines, and leaves the position as it was.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <sstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "brelvin_checks.h"
#include "core/bitboard.h"
#include "core/eval_types.h"
#include "core/evaluate.h"
#include "core/movegen.h"
#include "core/pawn_cache.h"
#include "core/perft.h"
#include "core/pst.h"
#include "core/see.h"
#include "engine/book_probe.h"
#include "engine/engine.h"
#include "engine/modes.h"
#include "engine/opening_book.h"
#include "engine/searcher.h"
#include "fuzz_support.h"

namespace {

using fuzz::built_in_book;
using fuzz::fail;

constexpr int MAX_WALK = 12;
constexpr uint64_t DEEPEN_NODE_LIMIT = 20000;

std::string at(const Position& pos, const std::string& what) { return what + "\nposition: " + pos.to_fen(); }

// Every encoding that names a move of the side to move, accepted by is_pseudo_legal and
// leaving our one king unattacked.
std::vector<Move> legal_by_validator(Position& pos) {
    std::vector<Move> out;
    const Color us = pos.side_to_move;
    Bitboard ours = pos.by_color[us];
    while (ours) {
        const Square from = pop_lsb(ours);
        for (Square to = 0; to < 64; ++to) {
            Move cands[7] = {encode_move(from, to), encode_move(from, to, MOVE_EN_PASSANT),
                             encode_move(from, to, MOVE_CASTLING), encode_promotion(from, to, KNIGHT),
                             encode_promotion(from, to, BISHOP), encode_promotion(from, to, ROOK),
                             encode_promotion(from, to, QUEEN)};
            for (const Move m : cands) {
                if (!pos.is_pseudo_legal(m)) continue;
                pos.make_move(m);
                const Square k = pos.king_square(us);
                const bool safe = (pos.square_attackers(k, pos.occupancy()) & pos.by_color[us ^ 1]) == 0;
                pos.unmake_move(m);
                if (safe) out.push_back(m);
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

void check_exchange(const Position& pos, Move m) {
    const int32_t v = static_exchange_eval(pos, m);
    const MoveKind kind = move_kind(m);
    const Square from = move_from(m), to = move_to(m);
    if (kind == MOVE_CASTLING || (kind != MOVE_EN_PASSANT && pos.board[to] == 0)) {
        FUZZ_CHECK(v == 0, "exchange value of a quiet move is not 0", at(pos, move_to_uci(m) + " " + std::to_string(v)));
        return;
    }
    const int32_t gain = kind == MOVE_EN_PASSANT ? see_value[PAWN] : see_value[type_of(pos.board[to])];
    const int32_t mover = see_value[type_of(pos.board[from])];
    FUZZ_CHECK(v <= gain && v >= gain - mover, "exchange value outside [gain - mover, gain]",
          at(pos, move_to_uci(m) + " gives " + std::to_string(v)));
}

// Evaluation checks; returns the value.
int32_t check_evaluation(const Position& pos) {
    const int32_t v = evaluate(pos);
    FUZZ_CHECK(evaluate(pos) == v, "evaluation changes when repeated", at(pos, std::to_string(v)));
    // A missing king, a pawn on a back rank and a second queen (development looks at the
    // lowest queen square) are valued by rules that are not colour-symmetric; the rest is.
    if (fuzz::king_count(pos, WHITE) != 1 || fuzz::king_count(pos, BLACK) != 1) return v;
    if (pos.by_type[PAWN] & (RANK_1_BB | RANK_8_BB)) return v;
    if (popcount(pos.pieces(WHITE, QUEEN)) > 1 || popcount(pos.pieces(BLACK, QUEEN)) > 1) return v;
    static Position mirrored;
    const std::string mfen = fuzz::mirror_fen(pos.to_fen());
    try {
        mirrored.set_fen(mfen);
    } catch (const std::exception& e) {
        fail("the mirrored FEN is rejected", at(pos, mfen + "\n" + e.what()));
    }
    const int32_t w = evaluate(mirrored);
    const bool floor_term = !eval_flags.king_safety && !eval_flags.king_attack && !eval_flags.king_shelter;
    const int32_t diff = v > w ? v - w : w - v;
    FUZZ_CHECK(diff <= (floor_term ? 1 : 0), "the colour-mirrored position evaluates differently",
          at(pos, std::to_string(v) + " vs " + std::to_string(w) + " for " + mfen));
    return v;
}

// All checks of one position; returns its legal moves.
std::vector<Move> check_node(Position& pos, bool root, bool probe) {
    fuzz::check_consistent(pos, "at a node of the walk");
    const fuzz::PositionSnapshot before = fuzz::snapshot(pos);
    const Color us = pos.side_to_move;
    const Color them = us ^ 1;
    const int our_kings = fuzz::king_count(pos, us);
    const int their_kings = fuzz::king_count(pos, them);
    // move_gives_check answers for positions in which the side not to move is not in check.
    const bool they_are_safe =
        their_kings == 1 && (pos.square_attackers(pos.king_square(them), pos.occupancy()) & pos.by_color[us]) == 0;

    ScoredMove list[MAX_MOVES + 1];
    list[MAX_MOVES].move = 0x7777;  // a guard the generator must not touch
    const ScoredMove* end = generate_moves(pos, list);
    FUZZ_CHECK(end >= list && end <= list + MAX_MOVES, "generator wrote past its list", at(pos, ""));
    FUZZ_CHECK(list[MAX_MOVES].move == 0x7777, "generator wrote past MAX_MOVES", at(pos, ""));
    const int n = static_cast<int>(end - list);
    std::vector<Move> generated;
    for (int i = 0; i < n; ++i) generated.push_back(list[i].move);

    const int32_t value = check_evaluation(pos);

    std::vector<Move> legal;
    uint64_t perft2 = 0;
    std::vector<Move> sorted_generated = generated;
    std::sort(sorted_generated.begin(), sorted_generated.end());
    FUZZ_CHECK(std::adjacent_find(sorted_generated.begin(), sorted_generated.end()) == sorted_generated.end(),
          "generator emitted a move twice", at(pos, ""));

    for (const Move m : generated) {
        const std::string text = move_to_uci(m);
        FUZZ_CHECK(m != MOVE_NONE && m != MOVE_NULL, "generator emitted a null move", at(pos, text));
        FUZZ_CHECK(pos.is_pseudo_legal(m), "is_pseudo_legal rejects a generated move", at(pos, text));
        check_exchange(pos, m);
        const bool legal_claim = pos.is_legal(m);
        const bool gives_check = pos.move_gives_check(m);

        pos.make_move(m);
        fuzz::check_consistent(pos, "after make_move " + text);
        bool king_safe = true;
        if (our_kings == 1) {
            const Square k = pos.king_square(us);
            king_safe = (pos.square_attackers(k, pos.occupancy()) & pos.by_color[them]) == 0;
        }
        if (our_kings <= 1)
            FUZZ_CHECK(legal_claim == king_safe, "is_legal disagrees with making the move",
                  at(pos, text + (legal_claim ? " said legal" : " said illegal")));
        if (they_are_safe && our_kings == 1 && king_safe)
            FUZZ_CHECK(gives_check == pos.in_check(), "move_gives_check disagrees with making the move",
                  at(pos, text + (gives_check ? " said check" : " said no check")));
        if (legal_claim) {
            legal.push_back(m);
            perft2 += fuzz::legal_moves(pos).size();
        }
        pos.unmake_move(m);
        fuzz::check_same(before, fuzz::snapshot(pos), "make/unmake of " + text + " in " + pos.to_fen());
    }
    FUZZ_CHECK(evaluate(pos) == value, "evaluation differs after make/unmake", at(pos, ""));

    if (our_kings == 1 && n < MAX_MOVES) {
        std::vector<Move> a = legal;
        std::sort(a.begin(), a.end());
        const std::vector<Move> b = legal_by_validator(pos);
        if (a != b) {
            std::string d = "generated legal:";
            for (Move m : a) d += " " + move_to_uci(m);
            d += "\nvalidator legal:";
            for (Move m : b) d += " " + move_to_uci(m);
            fail("generator and is_pseudo_legal disagree on the legal moves", at(pos, d));
        }
    }

    if (root) {
        FUZZ_CHECK(perft(pos, 1) == legal.size(), "perft 1 differs from the legal move count", at(pos, ""));
        FUZZ_CHECK(perft(pos, 2) == perft2, "perft 2 differs from the legal moves after each legal move", at(pos, ""));
        fuzz::check_same(before, fuzz::snapshot(pos), "perft");
    }

    if (!pos.in_check()) {
        pos.make_null_move();
        fuzz::check_consistent(pos, "after a null move");
        pos.unmake_null_move();
        fuzz::check_same(before, fuzz::snapshot(pos), "null move");
    }

    if (probe) {
        uint64_t rng = BOOK_RNG_SEED;
        for (int i = 0; i < 3; ++i) {
            const uint64_t old = rng;
            const std::optional<BookMove> bm = probe_book(pos, built_in_book(), rng);
            if (!bm) {
                FUZZ_CHECK(rng == old, "a probe without a move advanced the generator", at(pos, ""));
                break;
            }
            FUZZ_CHECK(std::find(legal.begin(), legal.end(), bm->move) != legal.end(), "book move is not legal",
                  at(pos, move_to_uci(bm->move)));
            FUZZ_CHECK(bm->weight > 0, "book move of weight 0 drawn", at(pos, move_to_uci(bm->move)));
        }
        fuzz::check_same(before, fuzz::snapshot(pos), "book probe");
    }
    return legal;
}

std::string line_text(const std::vector<Move>& pv) {
    std::string s;
    for (Move m : pv) s += " " + move_to_uci(m);
    return s;
}

std::vector<std::string> texts(const std::vector<Move>& pv) {
    std::vector<std::string> out;
    for (Move m : pv) out.push_back(move_to_uci(m));
    return out;
}

void check_search(Position& pos, int depth, int multi_pv, const std::vector<Move>& legal) {
    const fuzz::PositionSnapshot before = fuzz::snapshot(pos);
    const std::string fen = pos.to_fen();
    auto searcher = std::make_unique<Searcher>();
    searcher->tt.resize(uint64_t{1} << 12);
    searcher->multi_pv = multi_pv;
    std::atomic<bool> stop{false};
    std::vector<SearchInfo> infos;
    // No time limit, so that an input searches alike on every run. Instead a depth that
    // ends past DEEPEN_NODE_LIMIT nodes is the last: in positions crowded with pieces each
    // depth can take 10 to 40 times the nodes of the one before.
    const InfoCallback on_info = [&](const SearchInfo& info) {
        infos.push_back(info);
        if (info.nodes >= DEEPEN_NODE_LIMIT) stop.store(true);
    };
    SearchLimits limits;
    limits.depth = depth;
    const SearchResult r = searcher->iterative_deepening(pos, limits, &stop, on_info);
    fuzz::check_same(before, fuzz::snapshot(pos), "a search");

    const std::string ctx = fen + " depth " + std::to_string(depth) + " multipv " + std::to_string(multi_pv);
    if (legal.empty()) {
        FUZZ_CHECK(r.best_move == MOVE_NONE || r.best_move == MOVE_NULL, "best move where there is no legal move",
              ctx + ": " + move_to_uci(r.best_move));
        return;
    }
    FUZZ_CHECK(std::find(legal.begin(), legal.end(), r.best_move) != legal.end(), "search's best move is not legal",
          ctx + ": " + move_to_uci(r.best_move));
    FUZZ_CHECK(r.score > -SCORE_INFINITE && r.score < SCORE_INFINITE, "search score out of range", ctx);
    if (!r.pv.empty()) {
        FUZZ_CHECK(r.pv[0] == r.best_move, "principal variation does not start with the best move", ctx + line_text(r.pv));
        const std::string why = fuzz::check_legal_line(fen, texts(r.pv));
        FUZZ_CHECK(why.empty(), "principal variation is not a legal line", ctx + line_text(r.pv) + "\n" + why);
    }
    if (r.ponder_move != MOVE_NONE) {
        const std::string why = fuzz::check_legal_line(fen, {move_to_uci(r.best_move), move_to_uci(r.ponder_move)});
        FUZZ_CHECK(why.empty(), "ponder move is not legal after the best move", ctx + "\n" + why);
    }
    std::vector<Move> firsts;
    for (const PvLine& line : r.lines) {
        if (line.pv.empty()) continue;
        const std::string why = fuzz::check_legal_line(fen, texts(line.pv));
        FUZZ_CHECK(why.empty(), "MultiPV line is not a legal line", ctx + line_text(line.pv) + "\n" + why);
        FUZZ_CHECK(std::find(firsts.begin(), firsts.end(), line.pv[0]) == firsts.end(), "two MultiPV lines share a move",
              ctx + line_text(line.pv));
        firsts.push_back(line.pv[0]);
    }
    FUZZ_CHECK(static_cast<int>(r.lines.size()) <= multi_pv, "more MultiPV lines than asked", ctx);
    for (const SearchInfo& info : infos) {
        FUZZ_CHECK(info.depth >= 0 && info.depth <= depth, "info depth beyond the limit", ctx);
        FUZZ_CHECK(info.multipv >= 1 && info.multipv <= multi_pv, "info multipv index out of range", ctx);
        const std::string why = fuzz::check_legal_line(fen, texts(info.pv));
        FUZZ_CHECK(why.empty(), "reported principal variation is not a legal line", ctx + line_text(info.pv) + "\n" + why);
    }
}

fuzz::Capture& output() {
    static fuzz::Capture capture(1);
    return capture;
}

// The command-line tools that read a FEN: "eval" prints every term, ending with the leaf
// value, and leaves the switches as they were; "perft" with a depth divides the count
// over the legal moves.
void check_tools(Position& pos, const std::string& fen, int depth) {
    const EvalFlags flags = eval_flags;
    output().begin();
    print_eval(fen);
    const std::string eval_text = output().text();
    output().end();
    FUZZ_CHECK(eval_flags == flags, "the eval printout changed the switches", fen);
    const std::vector<std::string> lines = fuzz::split_lines(eval_text);
    FUZZ_CHECK(!lines.empty() && lines.front() == "fen           " + pos.to_fen(), "eval printout: fen line wrong",
               eval_text);
    const int32_t fast = evaluate_fast(pos.side_to_move, *pos.st);
    const int32_t k = knowledge_term(pos);
    const int32_t leaf = pos.side_to_move == WHITE ? fast + k : fast - k;
    FUZZ_CHECK(lines.back() == "evaluate_leaf " + std::to_string(leaf), "eval printout: leaf value wrong",
               eval_text + "expected " + std::to_string(leaf));

    output().begin();
    run_perft_divide(depth, fen);
    const std::string perft_text = output().text();
    output().end();
    std::vector<std::string> moves;
    uint64_t sum = 0;
    const std::vector<std::string> perft_lines = fuzz::split_lines(perft_text);
    for (size_t i = 0; i + 2 < perft_lines.size(); ++i) {
        const std::string& line = perft_lines[i];
        const size_t colon = line.find(": ");
        FUZZ_CHECK(colon != std::string::npos, "perft divide: malformed line", perft_text);
        moves.push_back(line.substr(0, colon));
        sum += std::stoull(line.substr(colon + 2));
    }
    std::sort(moves.begin(), moves.end());
    FUZZ_CHECK(moves == fuzz::legal_move_texts(pos), "perft divide: not the legal moves", perft_text);
    const uint64_t total = perft(pos, depth);
    FUZZ_CHECK(perft_lines.size() >= 2 && perft_lines[perft_lines.size() - 2].empty() &&
                   perft_lines.back() == "total: " + std::to_string(total) && sum == total,
               "perft divide: total wrong", perft_text + "expected " + std::to_string(total));
}

// "evalbatch": one line of figures per FEN line of standard input, "ERROR" for a FEN the
// reader rejects, every switch off; the last figure is the leaf value.
void check_evalbatch(const std::string& line) {
    const EvalFlags flags = eval_flags;
    std::istringstream in(line + "\n");
    std::streambuf* saved = std::cin.rdbuf(in.rdbuf());
    output().begin();
    run_evalbatch();
    const std::string text = output().text();
    output().end();
    std::cin.rdbuf(saved);

    std::string fen = line;
    if (!fen.empty() && fen.back() == '\r') fen.pop_back();
    std::string expected;
    if (!fen.empty()) {
        static Position pos;
        try {
            pos.set_fen(fen);
            const int32_t fast = evaluate_fast(pos.side_to_move, *pos.st);
            const int32_t k = knowledge_term(pos);  // the switches are all off now
            expected = std::to_string(pos.side_to_move == WHITE ? fast + k : fast - k) + "\n";
        } catch (const std::invalid_argument&) {
            expected = "ERROR\n";
        }
    }
    if (expected == "ERROR\n" || expected.empty()) {
        FUZZ_CHECK(text == expected, "evalbatch output wrong", text + "expected " + expected);
    } else {
        const size_t tab = text.rfind('\t');
        FUZZ_CHECK(tab != std::string::npos && text.substr(tab + 1) == expected &&
                       std::count(text.begin(), text.end(), '\t') == 8,
                   "evalbatch figures wrong", fen + "\n" + text + "expected leaf " + expected);
    }
    // The tool sets every switch off for the rest of its run; put them back.
    eval_flags = flags;
    clear_pawn_cache();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init_brelvin();
    (void)built_in_book();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t nl = text.find('\n');
    std::string fen = text.substr(0, nl);
    if (fen.empty()) fen = START_FEN;
    fuzz::ByteReader bytes(data + (nl == std::string::npos ? size : nl + 1),
                           nl == std::string::npos ? 0 : size - nl - 1);

    // Switches and tables before the position is set: the running sums follow the live set.
    static EvalFlags last_flags;
    EvalFlags flags;
    const uint32_t bits = bytes.bits(24);
    for (int i = 0; i < EVAL_FLAG_COUNT; ++i) flags.*EVAL_FLAG_FIELDS[i] = (bits >> i) & 1;
    eval_flags = flags;
    if (!(flags == last_flags)) clear_pawn_cache();  // cached pawn terms follow the switches
    last_flags = flags;
    const uint8_t opts = bytes.byte();
    select_pst_tables((opts & 1) == 0);
    const int depth = (opts >> 1) & 3;
    const bool probe = (opts >> 3) & 1;
    const int multi_pv = 1 + ((opts >> 4) & 3);
    const bool tools = (opts >> 6) == 3;  // one input in four: each tool builds a Position of its own
    const uint8_t walk_byte = bytes.byte();
    const int walk = walk_byte % (MAX_WALK + 1);

    static Position* pos_ptr = new Position;
    Position& pos = *pos_ptr;
    try {
        pos.set_fen(fen);
    } catch (const std::invalid_argument& e) {
        if (tools) {
            bool threw = false;
            try {
                print_eval(fen);
            } catch (const std::invalid_argument&) {
                threw = true;
            }
            FUZZ_CHECK(threw, "the eval printout took a FEN that set_fen rejects", fen);
            check_evalbatch(fen);
        }
        // The message is read as a C string: a NUL in the text ends it there.
        const std::string msg = e.what();
        const auto expected = [&](const char* prefix) { return std::string((prefix + fen).c_str()); };
        FUZZ_CHECK(msg == expected("bad FEN: ") || msg == expected("bad FEN placement: "), "unexpected FEN error text",
                   msg);
        return 0;
    } catch (const std::exception& e) {
        fail("set_fen threw something other than std::invalid_argument", e.what());
    }
    if (tools) {
        check_evalbatch(fen);
        check_tools(pos, fen, 1 + (walk_byte >> 7));
    }

    std::vector<Move> legal = check_node(pos, true, probe);
    for (int ply = 0; ply < walk && !legal.empty(); ++ply) {
        pos.make_move(legal[bytes.byte() % legal.size()]);
        legal = check_node(pos, false, probe);
    }
    if (depth > 0 && position_is_playable(pos)) check_search(pos, depth, multi_pv, legal);
    return 0;
}
