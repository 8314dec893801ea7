// brelvin's opening-book loader and probe on arbitrary file contents.
//
// Input: the bytes of a book file. Checked:
//   - load_from_memory keeps one entry per whole 16-byte record, each decoded big-endian,
//     ordered by key with records of equal keys in file order (a stable sort of the
//     records), and answers whether there is any;
//   - load_book_file on the same bytes in a file accepts exactly a non-empty whole number
//     of records, then holds the same entries and names the file; rejected, it is empty
//     and unnamed; load_embedded_image on them names the image exactly when it has entries;
//   - probes: the records are loaded again with about half of their keys replaced by the
//     Polyglot key of one of a few test positions (chosen by the last byte), and that
//     position is probed a few times: a move comes out exactly when some entry of the key
//     converts to a legal move with a weight that counts, it is one of those moves with
//     that entry's weight, a weight of at least 20 whenever one is available, and the
//     generator advances only when a move comes out.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "brelvin_checks.h"
#include "core/movegen.h"
#include "core/position.h"
#include "engine/book_probe.h"
#include "engine/opening_book.h"
#include "fuzz_support.h"

namespace {

using fuzz::fail;

const char* const kPositions[] = {
    START_FEN,
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "r3k2r/pppq1ppp/8/8/8/8/PPPQ1PPP/R3K2R w KQkq - 0 1",
    "r3k2r/pppq1ppp/8/8/8/8/PPPQ1PPP/R3K2R b Kq - 0 1",
    "1n5k/P7/8/8/8/8/6Kp/8 w - - 0 1",
    "8/8/8/8/8/6k1/p6K/1N6 b - - 0 1",
    "4k3/8/8/1b6/8/8/3N4/4K3 w - - 0 1",
};

uint64_t read_be(const uint8_t* p, int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}

std::vector<BookEntry> decoded(const std::vector<uint8_t>& bytes) {
    std::vector<BookEntry> out;
    for (size_t i = 0; i + 16 <= bytes.size(); i += 16)
        out.push_back(BookEntry{read_be(&bytes[i], 8), static_cast<uint16_t>(read_be(&bytes[i + 8], 2)),
                                static_cast<uint16_t>(read_be(&bytes[i + 10], 2))});
    std::stable_sort(out.begin(), out.end(), [](const BookEntry& a, const BookEntry& b) { return a.key < b.key; });
    return out;
}

bool same_entries(const std::vector<BookEntry>& a, const std::vector<BookEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].move != b[i].move || a[i].weight != b[i].weight) return false;
    return true;
}

// A file of the process's own, so that parallel fuzzing processes keep apart. Its name
// is not built from the process id: the digits would reach the comparisons libFuzzer
// records for its mutations, and runs with the same seed would differ.
const std::string& book_path() {
    static char name[] = "/tmp/engines_fuzz_book_XXXXXX";
    static const std::string path = [] {
        const int fd = mkstemp(name);
        if (fd < 0) fail("cannot create the book file");
        close(fd);
        std::atexit([] { std::remove(name); });
        return std::string(name);
    }();
    return path;
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) fail("cannot write the book file", path);
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) fail("short write", path);
    std::fclose(f);
}

// The moves that the entries of this key can give: converted as the book format says,
// kept when legal. Empty `usable` when a promotion code outside the format appears.
struct Candidates {
    std::vector<std::pair<Move, int32_t>> preferred, other;
    bool usable = true;
};

Candidates candidates(const Position& pos, const std::vector<BookEntry>& entries, uint64_t key) {
    Candidates c;
    const std::vector<Move> legal = fuzz::legal_moves(pos);
    for (const BookEntry& e : entries) {
        if (e.key != key) continue;
        const Square to = e.move & 63, from = (e.move >> 6) & 63;
        const int promo = (e.move >> 12) & 7;
        Move m = encode_move(from, to);
        if (promo > 4) {
            c.usable = false;
            continue;
        }
        if (promo != 0) {
            m = encode_promotion(from, to, KNIGHT + promo - 1);
        } else if (type_of(pos.board[from]) == KING) {
            const uint32_t rights = pos.st->castling_rights;
            if (from == SQ_E1 && to == SQ_H1 && (rights & WHITE_OO)) m = encode_move(from, SQ_G1, MOVE_CASTLING);
            if (from == SQ_E1 && to == SQ_A1 && (rights & WHITE_OOO)) m = encode_move(from, SQ_C1, MOVE_CASTLING);
            if (from == SQ_E8 && to == SQ_H8 && (rights & BLACK_OO)) m = encode_move(from, SQ_G8, MOVE_CASTLING);
            if (from == SQ_E8 && to == SQ_A8 && (rights & BLACK_OOO)) m = encode_move(from, SQ_C8, MOVE_CASTLING);
        } else if (type_of(pos.board[from]) == PAWN && static_cast<uint32_t>(to) == pos.st->ep_square &&
                   pos.board[to] == 0) {
            m = encode_move(from, to, MOVE_EN_PASSANT);
        }
        if (std::find(legal.begin(), legal.end(), m) == legal.end()) continue;
        (e.weight >= BOOK_PREFERRED_WEIGHT ? c.preferred : c.other).emplace_back(m, e.weight);
    }
    return c;
}

void check_probes(const std::vector<uint8_t>& raw, uint8_t choice) {
    static Position* pos_ptr = new Position;
    Position& pos = *pos_ptr;
    const char* fen = kPositions[choice % std::size(kPositions)];
    pos.set_fen(fen);
    const uint64_t key = polyglot_key(pos);

    std::vector<uint8_t> bytes = raw;
    for (size_t i = 0; i + 16 <= bytes.size(); i += 16)
        if (bytes[i] < 0x80)
            for (int b = 0; b < 8; ++b) bytes[i + b] = static_cast<uint8_t>(key >> (56 - 8 * b));
    OpeningBook book;
    book.load_from_memory(bytes.data(), bytes.size());

    const Candidates c = candidates(pos, book.entries, key);
    const auto& pool = c.preferred.empty() ? c.other : c.preferred;
    uint64_t total = 0;
    for (const auto& p : pool) total += static_cast<uint64_t>(p.second);

    uint64_t rng = BOOK_RNG_SEED + choice;
    for (int i = 0; i < 4; ++i) {
        const uint64_t old = rng;
        const std::optional<BookMove> bm = probe_book(pos, book, rng);
        FUZZ_CHECK(pos.to_fen() == fen, "a probe changed the position", fen);
        if (!bm) {
            FUZZ_CHECK(rng == old, "a probe without a move advanced the generator", fen);
            if (c.usable) FUZZ_CHECK(total == 0, "no book move although entries give legal moves", fen);
            continue;
        }
        FUZZ_CHECK(rng != old || old == 0, "a probe drew without advancing the generator", fen);
        const bool listed = std::find(pool.begin(), pool.end(), std::make_pair(bm->move, bm->weight)) != pool.end();
        if (c.usable)
            FUZZ_CHECK(listed, "book move is not one of the candidates with its weight",
                  std::string(fen) + ": " + move_to_uci(bm->move) + " weight " + std::to_string(bm->weight));
        const std::vector<Move> legal = fuzz::legal_moves(pos);
        FUZZ_CHECK(std::find(legal.begin(), legal.end(), bm->move) != legal.end(), "book move is not legal",
              std::string(fen) + ": " + move_to_uci(bm->move));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init_brelvin();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    const std::vector<BookEntry> expected = decoded(bytes);

    OpeningBook memory;
    memory.name = "kept";
    const bool any = memory.load_from_memory(data, size);
    FUZZ_CHECK(any == !expected.empty(), "load_from_memory answers wrongly whether it read entries");
    FUZZ_CHECK(same_entries(memory.entries, expected), "entries differ from the stably sorted records");
    FUZZ_CHECK(memory.name == "kept", "load_from_memory changed the name");

    write_file(book_path(), bytes);
    OpeningBook file;
    file.name = "stale";
    file.entries.push_back(BookEntry{1, 2, 3});
    const bool accepted = load_book_file(file, book_path());
    const bool whole = size > 0 && size % 16 == 0;
    FUZZ_CHECK(accepted == whole, "book file accepted or rejected wrongly", std::to_string(size) + " bytes");
    if (accepted) {
        FUZZ_CHECK(same_entries(file.entries, expected), "file entries differ from the records");
        FUZZ_CHECK(file.name == book_path(), "book name is not the file's path", file.name);
    } else {
        FUZZ_CHECK(file.entries.empty() && file.name.empty(), "a rejected file left entries or a name");
    }

    OpeningBook image;
    load_embedded_image(image, std::span<const uint8_t>(data, size));
    FUZZ_CHECK(same_entries(image.entries, expected), "image entries differ from the records");
    FUZZ_CHECK(image.name == (expected.empty() ? "" : EMBEDDED_BOOK_NAME), "image name wrong", image.name);

    if (size >= 16) check_probes(bytes, data[size - 1]);
    return 0;
}
