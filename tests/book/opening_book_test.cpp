// Record decoding, key order, file rejection rules and the built-in image.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "book_test_util.h"
#include "opening_book.h"

namespace fs = std::filesystem;

namespace {

// Hands the vector's data and size straight to load_from_memory. An empty vector may pass a null
// pointer with size 0.
bool load_bytes(OpeningBook& book, const std::vector<uint8_t>& bytes) {
    return book.load_from_memory(bytes.data(), bytes.size());
}

}  // namespace

// The first record is written by hand with learn 7, which never reaches the entries. The second
// sets the high bit in every field, so a sign-extended or byte-swapped read would show.
TEST(BookRecords, FieldsAreBigEndianAndLearnIsDropped) {
    const std::vector<uint8_t> bytes = {0, 0, 0, 0, 0, 0, 0, 1, 0x03, 0x1C, 0x00, 0x14, 0, 0, 0, 7};
    OpeningBook book;
    ASSERT_TRUE(load_bytes(book, bytes));
    ASSERT_EQ(book.entries.size(), 1u);
    EXPECT_EQ(book.entries[0].key, 1u);
    EXPECT_EQ(book.entries[0].move, 0x031C);  // e2e4
    EXPECT_EQ(book.entries[0].weight, 20);

    // Every byte lands in its place, including the top bit of the key.
    const auto wide = encode_records({{0x8123456789ABCDEFULL, 0xFEDC, 0xBA98, 0xFFFFFFFF}});
    ASSERT_TRUE(load_bytes(book, wide));
    EXPECT_EQ(book.entries[0].key, 0x8123456789ABCDEFULL);
    EXPECT_EQ(book.entries[0].move, 0xFEDC);
    EXPECT_EQ(book.entries[0].weight, 0xBA98);
}

// Memory loading drops a trailing partial record: two whole records plus three stray bytes give
// two entries. Fifteen bytes hold no whole record, so loading fails and the old entries are
// cleared.
TEST(BookRecords, TrailingPartialRecordIsIgnoredAndEmptyDataYieldsNothing) {
    auto bytes = encode_records({{5, 1, 1}, {6, 2, 2}});
    bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF});
    OpeningBook book;
    book.name = "kept";
    ASSERT_TRUE(load_bytes(book, bytes));
    EXPECT_EQ(book.entries.size(), 2u);
    EXPECT_EQ(book.name, "kept");  // loading from memory never touches the name

    const std::vector<uint8_t> short_piece(15, 0xAB);
    EXPECT_FALSE(load_bytes(book, short_piece));
    EXPECT_TRUE(book.entries.empty());
    EXPECT_FALSE(book.load_from_memory(nullptr, 0));
}

// The key 0x9000000000000000 would sort first if keys were compared as signed, so its last place
// shows the comparison is unsigned.
TEST(BookRecords, UnsortedDataIsSortedStablyByUnsignedKey) {
    // Equal keys must keep their data order; the top-bit key sorts last.
    const auto bytes = encode_records({{0x9000000000000000ULL, 1, 1},
                                       {7, 10, 1},
                                       {3, 20, 1},
                                       {7, 11, 1},
                                       {3, 21, 1},
                                       {7, 12, 1}});
    OpeningBook book;
    ASSERT_TRUE(load_bytes(book, bytes));
    std::vector<std::pair<uint64_t, uint16_t>> got;
    for (const BookEntry& e : book.entries) got.emplace_back(e.key, e.move);
    const std::vector<std::pair<uint64_t, uint16_t>> want = {
        {3, 20}, {3, 21}, {7, 10}, {7, 11}, {7, 12}, {0x9000000000000000ULL, 1}};
    EXPECT_EQ(got, want);
}

// Input that is already sorted keeps its order among equal keys: moves 30, 10, 20 stay as written.
TEST(BookRecords, SortedDataKeepsItsOrderOfEqualKeys) {
    const auto bytes = encode_records({{2, 30, 1}, {2, 10, 1}, {2, 20, 1}, {4, 5, 1}});
    OpeningBook book;
    ASSERT_TRUE(load_bytes(book, bytes));
    ASSERT_EQ(book.entries.size(), 4u);
    EXPECT_EQ(book.entries[0].move, 30);
    EXPECT_EQ(book.entries[1].move, 10);
    EXPECT_EQ(book.entries[2].move, 20);
}

// The image is exactly 180358 records of 16 bytes with no partial tail, and the loaded entries are
// sorted by key.
TEST(BuiltInImage, IsTheFullSortedBook) {
    OpeningBook book;
    load_embedded_image(book, embedded_book());
    EXPECT_EQ(book.name, EMBEDDED_BOOK_NAME);
    EXPECT_EQ(book.name, "embedded (soviet_masters.bin)");
    EXPECT_EQ(embedded_book().size(), 180358u * 16u);
    EXPECT_EQ(book.entries.size(), 180358u);
    EXPECT_TRUE(std::is_sorted(book.entries.begin(), book.entries.end(),
                               [](const BookEntry& a, const BookEntry& b) { return a.key < b.key; }));
}

// An image with fewer than 16 bytes, or none, clears both the stale entries and the stale name
// rather than keeping the old book.
TEST(BuiltInImage, ImageWithoutAWholeRecordGivesNoBook) {
    const std::vector<uint8_t> tiny(15, 1);
    OpeningBook book;
    book.name = "stale";
    book.entries.push_back({1, 2, 3});
    load_embedded_image(book, tiny);
    EXPECT_TRUE(book.entries.empty());
    EXPECT_TRUE(book.name.empty());
    load_embedded_image(book, {});
    EXPECT_TRUE(book.entries.empty());
    EXPECT_TRUE(book.name.empty());
}

// Each test gets its own temporary directory, with the book file path inside it.
class BookFile : public ::testing::Test {
protected:
    TempDir dir;
    fs::path file = dir.path() / "soviet_masters.bin";
    OpeningBook book;
};

// File loading sorts as memory loading does and sets name to the file's path string.
TEST_F(BookFile, WholeRecordsInAnyOrderAreAccepted) {
    write_file(file, encode_records({{9, 0x031C, 100}, {4, 0x0B5C, 50}}));
    ASSERT_TRUE(load_book_file(book, file));
    EXPECT_EQ(book.name, file.string());
    ASSERT_EQ(book.entries.size(), 2u);
    EXPECT_EQ(book.entries[0].key, 4u);
    EXPECT_EQ(book.entries[1].key, 9u);
}

// Unlike memory loading, a file must be a positive multiple of 16 bytes. A trailing partial record
// rejects the whole file, and each rejection clears the stale entries and name.
TEST_F(BookFile, BadSizesAreRejectedWithoutAPartialBook) {
    const std::vector<std::vector<uint8_t>> bad = {
        {},                                  // empty
        std::vector<uint8_t>(17, 0),         // one byte past a record
        std::vector<uint8_t>(16 * 3 - 1, 0), // one byte short of three records
    };
    for (const auto& bytes : bad) {
        write_file(file, bytes);
        book.name = "stale";
        book.entries.push_back({1, 1, 1});
        EXPECT_FALSE(load_book_file(book, file)) << bytes.size() << " bytes";
        EXPECT_TRUE(book.entries.empty());
        EXPECT_TRUE(book.name.empty());
    }
}

// A directory, a FIFO and a character device are all rejected. For the FIFO, rejection must happen
// without an open that would wait.
TEST_F(BookFile, MissingFileAndNonRegularFilesAreRejected) {
    EXPECT_FALSE(load_book_file(book, file));  // not there

    fs::create_directory(file);  // a directory by that name
    EXPECT_FALSE(load_book_file(book, file));
    fs::remove(file);

    // A FIFO would block a plain open until a writer appears.
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    EXPECT_FALSE(load_book_file(book, file));
    fs::remove(file);

    // A device whose size reads as zero.
    EXPECT_FALSE(load_book_file(book, "/dev/zero"));
    EXPECT_TRUE(book.entries.empty());
}

// Skipped when running as root, because root ignores permissions.
TEST_F(BookFile, UnreadableFileIsRejected) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    write_file(file, encode_records({{1, 0x031C, 1}}));
    fs::permissions(file, fs::perms::none);
    EXPECT_FALSE(load_book_file(book, file));
    EXPECT_TRUE(book.entries.empty());
    EXPECT_TRUE(book.name.empty());
}

// Both sizes are multiples of 16, so only the size limit can reject them. If the size were cut to
// 32 bits, 2^32 + 16 would read as 16 bytes, one valid record. The test is skipped where the
// filesystem cannot make such a file.
TEST_F(BookFile, FilesOfTwoGibibytesOrMoreAreRejected) {
    // Sparse files: nothing is written, and a correct loader reads nothing of them.
    for (uint64_t size : {uint64_t{1} << 31, (uint64_t{1} << 32) + 16}) {
        {
            std::ofstream touch(file, std::ios::binary | std::ios::trunc);
        }
        std::error_code ec;
        fs::resize_file(file, size, ec);
        if (ec) GTEST_SKIP() << "no sparse file of " << size << " bytes here: " << ec.message();
        EXPECT_FALSE(load_book_file(book, file)) << size;
        EXPECT_TRUE(book.entries.empty());
    }
}

TEST_F(BookFile, PathsThatCannotBePrintedAsOneLineAreRejected) {
    const auto bytes = encode_records({{1, 0x031C, 1}});
    // Each of the three directory names makes the path unprintable as one line. The file itself
    // holds a valid record, yet loading fails and the name stays empty.
    for (const std::string& sub : {std::string("bad\xff\xfe"), std::string("two\nlines"), std::string("c\xc0\xafx")}) {
        const fs::path d = dir.path() / sub;
        fs::create_directory(d);
        write_file(d / "soviet_masters.bin", bytes);
        EXPECT_FALSE(load_book_file(book, d / "soviet_masters.bin"));
        EXPECT_TRUE(book.name.empty());
    }
    // Non-ASCII but valid UTF-8 is fine.
    const fs::path ok = dir.path() / "kn\xc3\xb6ig";
    fs::create_directory(ok);
    write_file(ok / "soviet_masters.bin", bytes);
    // A path that is valid UTF-8 is accepted, and the name equals its string form.
    EXPECT_TRUE(load_book_file(book, ok / "soviet_masters.bin"));
    EXPECT_EQ(book.name, (ok / "soviet_masters.bin").string());
}
