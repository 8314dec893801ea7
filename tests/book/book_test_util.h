#pragma once
// Helpers shared by the book tests: Polyglot records as bytes, temporary
// directory trees, and a working-directory guard.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct RawRecord {
    uint64_t key;
    uint16_t move;
    uint16_t weight;
    uint32_t learn = 0;
};

// The records in the on-disk form (16 big-endian bytes each).
std::vector<uint8_t> encode_records(const std::vector<RawRecord>& records);

void write_file(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

// A fresh directory under the system temp directory, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Changes the working directory and restores the previous one when it goes.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::filesystem::path& dir);
    ~ScopedCwd();
    ScopedCwd(const ScopedCwd&) = delete;
    ScopedCwd& operator=(const ScopedCwd&) = delete;

private:
    std::filesystem::path saved_;
};
