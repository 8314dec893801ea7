#pragma once
// What every harness shares: a failure report that libFuzzer records as a crash,
// capture of what the engines print, and a reader that turns fuzz bytes into choices.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Reports a broken property on the real standard error and aborts; libFuzzer keeps
// the input that did it.
[[noreturn]] void fail(std::string_view what, std::string_view detail = {});

// Aborts unless `ok`; the report (what, and optionally a detail) is built only then.
#define FUZZ_CHECK(ok, ...)                              \
    do {                                                 \
        if (!(ok)) ::fuzz::fail(__VA_ARGS__);            \
    } while (0)

// Sends a file descriptor (1 for standard output, 2 for standard error) into a
// temporary file, so a harness can read back what the engine code printed.
class Capture {
public:
    explicit Capture(int fd);
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    ~Capture();

    void begin();            // flushes and empties the file; output goes there from now on
    std::string text() const;  // flushes and returns everything written since begin()
    void end();              // the descriptor writes where it wrote before begin()

private:
    int fd_;
    int saved_ = -1;  // the descriptor's own target while captured
    int file_ = -1;   // the temporary file
};

// Takes choices from the bytes after a harness's text part; 0 once they run out.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint32_t bits(int count) {  // up to 32 bits from as many bytes as needed
        uint32_t v = 0;
        for (int got = 0; got < count; got += 8) v |= static_cast<uint32_t>(byte()) << got;
        return count >= 32 ? v : v & ((uint32_t{1} << count) - 1);
    }
    bool empty() const { return pos_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Splits text at '\n' (the newline dropped); a last piece without one is kept.
std::vector<std::string> split_lines(std::string_view text);
// Words separated by white space, as a text stream reads them.
std::vector<std::string> split_words(std::string_view line);
// The first word as a text stream reads it, empty when there is none.
std::string first_word(const std::string& line);
// Whether `text` starts with `prefix`.
inline bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace fuzz
