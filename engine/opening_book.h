#pragma once
// The opening book in memory: Polyglot records (16 bytes, big-endian: key, move,
// weight, learn) converted to entries sorted by key, loaded once from the book file
// found under data/opening_books, or from the image built into the program.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

inline constexpr std::size_t POLYGLOT_RECORD_SIZE = 16;

// Name of the built-in image as "d" reports it.
inline constexpr const char* EMBEDDED_BOOK_NAME = "embedded (soviet_masters.bin)";
inline constexpr const char* BOOK_FILE_NAME = "soviet_masters.bin";

// One record without its learn field; `move` is the Polyglot move in host order.
struct BookEntry {
    uint64_t key;
    uint16_t move;
    uint16_t weight;
};

class OpeningBook {
public:
    std::string name;                // file path text, EMBEDDED_BOOK_NAME, or empty: no book
    std::vector<BookEntry> entries;  // ascending by key; equal keys keep their data order

    // Replaces the entries with the whole records of `data`; a trailing partial record
    // is ignored. Sorts (stably) only when the data is not already in key order.
    // Leaves `name` alone. True when at least one entry was read.
    bool load_from_memory(const uint8_t* data, uint64_t size);
};

// The built-in image (read-only data generated at build time).
std::span<const uint8_t> embedded_book();

// "data" of the nearest directory, from the working directory up through its five
// nearest ancestors, that holds data/opening_books; empty when none does or when the
// file system cannot answer.
std::filesystem::path find_book_directory();

// Loads the book file when found and accepted, else the built-in image; sets `name`.
void load_opening_book(OpeningBook& book);

// A path's text in UTF-8 with the platform's separators, whatever the system's
// narrow code page; throws when the path cannot be expressed in UTF-8.
std::string path_text_utf8(const std::filesystem::path& path);

// The two halves of load_opening_book, exposed for tests.
// Reads `file` whole into `book`; false (book left empty) when it is rejected.
bool load_book_file(OpeningBook& book, const std::filesystem::path& file);
// Loads `image`; name = EMBEDDED_BOOK_NAME when it holds a record, else empty.
void load_embedded_image(OpeningBook& book, std::span<const uint8_t> image);
