// Loading the opening book: Polyglot records from the book file under
// data/opening_books, or from the image built into the program.
#include "opening_book.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <system_error>

#ifndef BRELVIN_BOOK_IMAGE
#error "The built-in opening-book image is not configured: engine/CMakeLists.txt must include engine/book_image.cmake"
#endif

namespace fs = std::filesystem;

namespace {

// How many directories the search looks at: the working directory and five ancestors.
constexpr int BOOK_SEARCH_DEPTH = 6;

uint64_t read_be(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// The name goes out in a protocol line ("d"), so it must be valid UTF-8 without
// control characters: a newline in a directory name would otherwise forge a line.
bool is_printable_utf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f) return false;
            ++i;
            continue;
        }
        int len;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
        else return false;
        if (i + len > s.size()) return false;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        static constexpr uint32_t min_for_len[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < min_for_len[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp >= 0x80 && cp < 0xA0) return false;  // C1 controls
        i += len;
    }
    return true;
}

}  // namespace

std::string path_text_utf8(const fs::path& path) {
    // string() would be in the ANSI code page on Windows; the book's name is UTF-8.
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

bool OpeningBook::load_from_memory(const uint8_t* data, uint64_t size) {
    entries.clear();
    if (data == nullptr) return false;
    const uint64_t count = size / POLYGLOT_RECORD_SIZE;
    entries.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* r = data + i * POLYGLOT_RECORD_SIZE;
        // Bytes 12-15 hold the learn value, which the engine does not use.
        entries.push_back(BookEntry{read_be(r, 8), static_cast<uint16_t>(read_be(r + 8, 2)),
                                    static_cast<uint16_t>(read_be(r + 10, 2))});
    }
    const auto by_key = [](const BookEntry& a, const BookEntry& b) { return a.key < b.key; };
    if (!std::is_sorted(entries.begin(), entries.end(), by_key))
        std::stable_sort(entries.begin(), entries.end(), by_key);
    return !entries.empty();
}

fs::path find_book_directory() {
    std::error_code ec;
    fs::path dir = fs::current_path(ec);
    if (ec || dir.empty() || !dir.is_absolute()) return {};
    for (int i = 0; i < BOOK_SEARCH_DEPTH; ++i) {
        const fs::path candidate = dir / "data" / "opening_books";
        const fs::file_status st = fs::symlink_status(candidate, ec);  // any kind of entry counts
        if (st.type() != fs::file_type::not_found) {
            // An entry we cannot examine ends the search: better the built-in book
            // than a book from some directory farther up.
            if (ec) return {};
            return dir / "data";
        }
        if (!dir.has_parent_path() || dir.parent_path() == dir) return {};
        dir = dir.parent_path();
    }
    return {};
}

bool load_book_file(OpeningBook& book, const fs::path& file) {
    book.entries.clear();
    book.name.clear();
    const std::string text = path_text_utf8(file);
    if (!is_printable_utf8(text)) return false;

    // Only a regular file: a FIFO would block the open, a directory cannot be read.
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (ec || !fs::is_regular_file(st)) return false;

    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // The size must be positive, below 2 GiB and a whole number of records.
    if (!in || size <= 0 || size > INT32_MAX || size % static_cast<std::streamoff>(POLYGLOT_RECORD_SIZE) != 0)
        return false;
    in.seekg(0, std::ios::beg);
    if (!in) return false;

    std::vector<uint8_t> buffer(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(buffer.data()), size);
    if (in.gcount() != size || !book.load_from_memory(buffer.data(), static_cast<uint64_t>(size))) return false;
    book.name = text;
    return true;
}

void load_embedded_image(OpeningBook& book, std::span<const uint8_t> image) {
    book.entries.clear();
    book.name.clear();
    if (book.load_from_memory(image.data(), image.size())) book.name = EMBEDDED_BOOK_NAME;
}

void load_opening_book(OpeningBook& book) {
    try {
        const fs::path dir = find_book_directory();
        if (!dir.empty() && load_book_file(book, dir / "opening_books" / BOOK_FILE_NAME)) return;
    } catch (const std::exception&) {
        // Out of memory for a large file, or a path the library refuses: use the built-in book.
    }
    book.entries.clear();
    book.entries.shrink_to_fit();
    load_embedded_image(book, embedded_book());
}
