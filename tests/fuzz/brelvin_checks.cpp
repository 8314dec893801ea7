/*
 * Gathers the helpers the fuzz tests share: one-time table setup, legal move lists as moves or as
 * sorted UCI text, FEN mirroring, and a filter for sane positions. snapshot copies a Position's
 * arrays and current ply state into a zeroed struct, and check_same compares two snapshots field
 * by field and reports the first difference through fail. check_consistent cross-checks the board
 * array, the bitboards and pawn_file_bits against each other, then checks the incremental ply
 * fields against a position rebuilt from the position's own FEN. check_legal_line replays UCI
 * moves from a FEN and returns an error text, empty on success. built_in_book loads the embedded
 * book image once and hands out the same object on every call.
 */
#include "brelvin_checks.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

#include "core/bitboard.h"
#include "core/movegen.h"
#include "core/tables.h"
#include "engine/book_probe.h"
#include "fuzz_support.h"

namespace fuzz {

void init_brelvin() {
    // A function-local static is initialised exactly once, even with several threads, so
    // init_tables runs once per process however often this is called.
    static const bool done = [] {
        init_tables();
        return true;
    }();
    (void)done;
}

std::vector<Move> legal_moves(const Position& pos) {
    ScoredMove list[MAX_MOVES];
    // The generated list is filtered through is_legal, so only the moves is_legal accepts reach
    // the result.
    const ScoredMove* end = generate_moves(pos, list);
    std::vector<Move> out;
    for (const ScoredMove* it = list; it != end; ++it)
        if (pos.is_legal(it->move)) out.push_back(it->move);
    return out;
}

std::vector<std::string> legal_move_texts(const Position& pos) {
    std::vector<std::string> out;
    for (const Move m : legal_moves(pos)) out.push_back(move_to_uci(m));
    // Sorting removes any dependence on generation order, so two move lists can be compared
    // directly as text.
    std::sort(out.begin(), out.end());
    return out;
}

PositionSnapshot snapshot(const Position& pos) {
    PositionSnapshot s;
    std::memset(&s, 0, sizeof s);  // padding too, so the state compares byte by byte
    std::memcpy(s.board, pos.board, sizeof s.board);
    std::memcpy(s.pawn_file_bits, pos.pawn_file_bits, sizeof s.pawn_file_bits);
    std::memcpy(s.by_type, pos.by_type, sizeof s.by_type);
    std::memcpy(s.by_color, pos.by_color, sizeof s.by_color);
    s.side_to_move = pos.side_to_move;
    s.game_ply = pos.game_ply;
    s.state_index = pos.state_index;
    // The whole current PlyState is copied, but check_same compares only the fields it names.
    std::memcpy(&s.state, pos.st, sizeof s.state);
    return s;
}

namespace {

// Appends the FEN so every failure message shows the position it came from.
std::string where(std::string_view context, const Position& pos) {
    return std::string(context) + "\nposition: " + pos.to_fen();
}

}  // namespace

void check_same(const PositionSnapshot& a, const PositionSnapshot& b, std::string_view context) {
    // The field name is passed to fail, so the report says which part of the position changed.
    const auto same = [&](const void* x, const void* y, size_t n, const char* field) {
        if (std::memcmp(x, y, n) != 0) fail(std::string("position differs after ") + std::string(context), field);
    };
    same(a.board, b.board, sizeof a.board, "board");
    same(a.pawn_file_bits, b.pawn_file_bits, sizeof a.pawn_file_bits, "pawn_file_bits");
    same(a.by_type, b.by_type, sizeof a.by_type, "by_type");
    same(a.by_color, b.by_color, sizeof a.by_color, "by_color");
    same(&a.side_to_move, &b.side_to_move, sizeof a.side_to_move, "side_to_move");
    same(&a.game_ply, &b.game_ply, sizeof a.game_ply, "game_ply");
    same(&a.state_index, &b.state_index, sizeof a.state_index, "state_index");
    // The widths are written out here rather than taken from the fields, so they must match the
    // field types.
    same(&a.state.castling_rights, &b.state.castling_rights, sizeof(uint32_t), "castling_rights");
    same(&a.state.ep_square, &b.state.ep_square, sizeof(uint32_t), "ep_square");
    same(&a.state.rule50, &b.state.rule50, sizeof(uint32_t), "rule50");
    same(&a.state.plies_from_null, &b.state.plies_from_null, sizeof(uint32_t), "plies_from_null");
    same(&a.state.key, &b.state.key, sizeof(uint64_t), "key");
    same(&a.state.pawn_key, &b.state.pawn_key, sizeof(uint64_t), "pawn_key");
    same(&a.state.captured, &b.state.captured, sizeof(uint32_t), "captured");
    same(&a.state.last_move, &b.state.last_move, sizeof(Move), "last_move");
    same(&a.state.mat, &b.state.mat, sizeof(int32_t), "mat");
    same(&a.state.pst_mg, &b.state.pst_mg, sizeof(int32_t), "pst_mg");
    same(&a.state.pst_eg, &b.state.pst_eg, sizeof(int32_t), "pst_eg");
    same(&a.state.ph_mat, &b.state.ph_mat, sizeof(int32_t), "ph_mat");
    same(&a.state.checkers, &b.state.checkers, sizeof(Bitboard), "checkers");
    same(a.state.blockers, b.state.blockers, sizeof a.state.blockers, "blockers");
    same(a.state.pinners, b.state.pinners, sizeof a.state.pinners, "pinners");
}

void check_consistent(const Position& pos, std::string_view context) {
    // The pieces, three ways.
    Bitboard all_types = 0;
    // Types 1 to 6 must be pairwise disjoint; their union is then compared with the occupancy.
    for (int k = 1; k < 7; ++k) {
        FUZZ_CHECK((all_types & pos.by_type[k]) == 0, "one square in two by_type sets", where(context, pos));
        all_types |= pos.by_type[k];
    }
    FUZZ_CHECK(pos.by_type[0] == 0, "by_type[0] is not empty", where(context, pos));
    FUZZ_CHECK((pos.by_color[WHITE] & pos.by_color[BLACK]) == 0, "one square in both colours", where(context, pos));
    FUZZ_CHECK(all_types == pos.occupancy(), "by_type and by_color disagree", where(context, pos));
    uint8_t files[2][8] = {};
    for (Square s = 0; s < 64; ++s) {
        const Piece p = pos.board[s];
        const Bitboard b = square_bb(s);
        if (p == 0) {
            FUZZ_CHECK((pos.occupancy() & b) == 0, "a bitboard holds an empty square", where(context, pos));
            continue;
        }
        // The colour part of the code, from bit 3 upward, must be 0 or 1, and the type must lie
        // between PAWN and KING.
        FUZZ_CHECK(type_of(p) >= PAWN && type_of(p) <= KING && (p >> 3) <= 1, "bad piece code on the board",
              where(context, pos));
        FUZZ_CHECK((pos.by_type[type_of(p)] & pos.by_color[color_of(p)] & b) != 0, "board and bitboards disagree",
              where(context, pos));
        // Rebuilds pawn_file_bits as one byte per colour and file, with one bit per rank. A White
        // pawn on e4, for example, sets bit 3 of files[WHITE][4].
        if (type_of(p) == PAWN) files[color_of(p)][file_of(s)] |= static_cast<uint8_t>(1u << rank_of(s));
    }
    FUZZ_CHECK(std::memcmp(files, pos.pawn_file_bits, sizeof files) == 0, "pawn_file_bits disagree with the board",
          where(context, pos));
    // st must point at the entry of states selected by state_index.
    FUZZ_CHECK(pos.st == pos.states.get() + pos.state_index, "st is not the current state", where(context, pos));

    // The incremental fields against a rebuild from the FEN text.
    static Position rebuilt;
    const std::string fen = pos.to_fen();
    try {
        rebuilt.set_fen(fen);
    } catch (const std::exception& e) {
        fail("to_fen wrote a FEN that set_fen rejects", where(context, pos) + "\n" + e.what());
    }
    // A FEN that does not read back to the same text would make the field comparisons below
    // meaningless.
    FUZZ_CHECK(rebuilt.to_fen() == fen, "FEN does not read back to itself", where(context, pos) + "\nread back: " +
                                                                           rebuilt.to_fen());
    FUZZ_CHECK(std::memcmp(rebuilt.board, pos.board, sizeof pos.board) == 0, "rebuild: board", where(context, pos));
    const PlyState& a = *pos.st;
    const PlyState& b = *rebuilt.st;
    const auto field = [&](bool ok, const char* name) {
        if (!ok) fail(std::string("incremental field differs from a rebuild: ") + name, where(context, pos));
    };
    field(a.castling_rights == b.castling_rights, "castling_rights");
    field(a.ep_square == b.ep_square, "ep_square");
    field(a.key == b.key, "key");
    field(a.pawn_key == b.pawn_key, "pawn_key");
    field(a.mat == b.mat, "mat");
    field(a.pst_mg == b.pst_mg, "pst_mg");
    field(a.pst_eg == b.pst_eg, "pst_eg");
    field(a.ph_mat == b.ph_mat, "ph_mat");
    field(a.checkers == b.checkers, "checkers");
    field(a.blockers[WHITE] == b.blockers[WHITE] && a.blockers[BLACK] == b.blockers[BLACK], "blockers");
    field(a.pinners[WHITE] == b.pinners[WHITE] && a.pinners[BLACK] == b.pinners[BLACK], "pinners");
    field(pos.side_to_move == rebuilt.side_to_move, "side_to_move");
    // The counters travel through the text, which holds them up to the bounds the reader
    // sets (halfmove clock 2^30, fullmove number 2^29); moves made beyond a bound leave it
    // written as the bound.
    field(b.rule50 == std::min<int64_t>(a.rule50, MAX_FEN_HALFMOVE), "rule50");
    // The fullmove number is capped in the same way as rule50: a bound of MAX_FEN_FULLMOVE makes
    // the rebuilt number the bound.
    field(rebuilt.fullmove_number() == std::min(pos.fullmove_number(), MAX_FEN_FULLMOVE), "fullmove number");
    // The fullmove number keeps the ply only while its parity matches the side to move.
    if ((pos.game_ply & 1) == pos.side_to_move && pos.fullmove_number() <= MAX_FEN_FULLMOVE)
        field(pos.game_ply == rebuilt.game_ply, "game_ply");
}

// Fewer than two fields are returned unchanged. Any fields after the sixth are dropped.
std::string mirror_fen(const std::string& fen) {
    std::vector<std::string> f = split_words(fen);
    if (f.size() < 2) return fen;
    // Placement: ranks in reverse order, colours swapped.
    std::vector<std::string> ranks;
    std::string rank;
    for (const char c : f[0]) {
        if (c == '/') {
            ranks.push_back(rank);
            rank.clear();
        } else {
            // Swaps the case of letters. Digits and other characters pass through unchanged,
            // because toupper leaves them as they are.
            rank += std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                                : static_cast<char>(std::toupper(c));
        }
    }
    ranks.push_back(rank);
    std::string out;
    // Counts down with i-- > 0, so the unsigned index never wraps below zero.
    for (size_t i = ranks.size(); i-- > 0;) {
        out += ranks[i];
        if (i > 0) out += '/';
    }
    out += f[1] == "w" ? " b" : " w";
    if (f.size() > 2) {
        std::string castling;
        // The output keeps KQkq order, and each letter is kept when its case-swapped partner is in
        // the input. For example, "Qk" yields K (from k) and q (from Q), giving "Kq".
        for (const char c : std::string("KQkq")) {
            const char other = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                                             : static_cast<char>(std::toupper(c));
            if (f[2].find(other) != std::string::npos) castling += c;
        }
        out += ' ' + (castling.empty() ? std::string("-") : castling);
    }
    if (f.size() > 3) {
        std::string ep = f[3];
        // Reflects the rank, so e3 gives '1' + '8' - '3' = '6', which is e6. A "-" is shorter than
        // two characters and is left as it is.
        if (ep.size() >= 2 && ep[1] >= '1' && ep[1] <= '8') ep[1] = static_cast<char>('1' + '8' - ep[1]);
        out += ' ' + ep;
    }
    // Copies the halfmove clock and fullmove number unchanged.
    for (size_t i = 4; i < f.size() && i < 6; ++i) out += ' ' + f[i];
    return out;
}

int king_count(const Position& pos, Color c) { return popcount(pos.pieces(c, KING)); }

// Rejects positions that lack exactly one king per side, have pawns on rank 1 or 8, or leave the
// side not to move in check. It also rejects castling rights whose king or rook is not on its home
// square, and an en passant square with no pawn that could have just made the double step.
bool sane_position(const Position& pos) {
    if (king_count(pos, WHITE) != 1 || king_count(pos, BLACK) != 1) return false;
    if (pos.by_type[PAWN] & (RANK_1_BB | RANK_8_BB)) return false;
    const Color us = pos.side_to_move;
    const Color them = us ^ 1;
    // The side that just moved must not have its king attacked by the side to move.
    if (pos.square_attackers(pos.king_square(them), pos.occupancy()) & pos.by_color[us]) return false;
    const uint32_t rights = pos.st->castling_rights;
    const auto at = [&](Square s, Color c, PieceType k) { return pos.board[s] == make_piece(c, k); };
    if ((rights & (WHITE_OO | WHITE_OOO)) && !at(SQ_E1 + 0, WHITE, KING)) return false;
    if ((rights & (BLACK_OO | BLACK_OOO)) && !at(SQ_E8 + 0, BLACK, KING)) return false;
    if ((rights & WHITE_OO) && !at(SQ_H1 + 0, WHITE, ROOK)) return false;
    if ((rights & WHITE_OOO) && !at(SQ_A1 + 0, WHITE, ROOK)) return false;
    if ((rights & BLACK_OO) && !at(SQ_H8 + 0, BLACK, ROOK)) return false;
    if ((rights & BLACK_OOO) && !at(SQ_A8 + 0, BLACK, ROOK)) return false;
    const uint32_t ep = pos.st->ep_square;
    if (ep != NO_SQUARE) {
        // White to move: a Black pawn went from ep+8 to ep-8, so ep is on rank 6.
        const int rank = us == WHITE ? 5 : 2;
        const int step = us == WHITE ? -8 : 8;
        const Square e = static_cast<Square>(ep);
        // With White to move and ep on e6 (rank index 5), step is -8. So e6 must be empty, e7 (e -
        // step), the square the pawn left, must be empty, and e5 (e + step) must hold the Black
        // pawn.
        if (rank_of(e) != rank || pos.board[e] != 0 || pos.board[e - step] != 0 ||
            pos.board[e + step] != make_piece(them, PAWN))
            return false;
    }
    return true;
}

std::string check_legal_line(const std::string& fen, const std::vector<std::string>& moves) {
    // Static, so one Position is reused across calls. Each call starts again from set_fen.
    static Position pos;
    try {
        pos.set_fen(fen);
    } catch (const std::exception& e) {
        return std::string("the FEN is rejected: ") + e.what();
    }
    for (size_t i = 0; i < moves.size(); ++i) {
        // Stops before make_move would run past the position's state storage.
        if (pos.remaining_states() < 1) return "line too long";
        Move found = MOVE_NONE;
        for (const Move m : legal_moves(pos))
            if (move_to_uci(m) == moves[i]) found = m;
        // The message gives the move number counting from 1, plus the FEN reached so far.
        if (found == MOVE_NONE) return "move " + std::to_string(i + 1) + " (" + moves[i] + ") is not legal in " + pos.to_fen();
        pos.make_move(found);
    }
    return {};
}

const OpeningBook& built_in_book() {
    // Loaded on first use only; later calls return the same book.
    static const OpeningBook book = [] {
        OpeningBook b;
        load_embedded_image(b, embedded_book());
        return b;
    }();
    return book;
}

}  // namespace fuzz
