/*
 * Test fixtures for the book tests. encode_records writes each record as 8 key, 2 move, 2 weight
 * and 4 learn bytes, most significant byte first. write_file replaces a file's contents and throws
 * when the stream fails. TempDir makes a unique directory and removes it with everything inside.
 * ScopedCwd switches the working directory and switches back on destruction, ignoring errors
 * there.
 */
#include "book_test_util.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

std::vector<uint8_t> encode_records(const std::vector<RawRecord>& records) {
    std::vector<uint8_t> out;
    auto put = [&out](uint64_t v, int bytes) {
        // For example, put(0x031C, 2) pushes 0x03 and then 0x1C.
        for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    for (const RawRecord& r : records) {
        put(r.key, 8);
        put(r.move, 2);
        put(r.weight, 2);
        put(r.learn, 4);
    }
    return out;
}

void write_file(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "book_test_XXXXXX").string();
    // mkdtemp fills in the X characters in place, so pattern then names the created directory.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    // Canonical, so that paths compare equal to what the working directory reports.
    path_ = fs::canonical(pattern);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

ScopedCwd::ScopedCwd(const fs::path& dir) : saved_(fs::current_path()) { fs::current_path(dir); }

ScopedCwd::~ScopedCwd() {
    std::error_code ec;
    fs::current_path(saved_, ec);
}
