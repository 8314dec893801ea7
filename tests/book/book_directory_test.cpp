// The search for data/opening_books from the working directory upward, and which
// source load_opening_book ends up with. Each test works in its own temporary tree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "book_test_util.h"
#include "opening_book.h"

namespace fs = std::filesystem;

namespace {

// root/l1/l2/.../l<depth>, created; returns the deepest directory.
fs::path make_chain(const fs::path& root, int depth) {
    // Seven names exist, so depth must lie between 0 and 7. Depth 0 returns root itself.
    static const char* const names[] = {"l1", "l2", "l3", "l4", "l5", "l6", "l7"};
    fs::path p = root;
    for (int i = 0; i < depth; ++i) p /= names[i];
    fs::create_directories(p);
    return p;
}

// Creates the directory with any missing parents. The tests expect find_book_directory to answer
// with its parent, base/data.
fs::path make_book_dir(const fs::path& base) {
    const fs::path d = base / "data" / "opening_books";
    fs::create_directories(d);
    return d;
}

// Two records whose keys come in descending order (0xF00D before 0xBEEF). A loaded book that
// starts with 0xBEEF therefore shows the loader sorted them.
const std::vector<uint8_t> kTwoRecordsDescending = encode_records({{0xF00D, 0x031C, 7}, {0xBEEF, 0x0B5C, 9}});

}  // namespace

// Each test gets a fresh temporary tree. root is only a path until make_chain or make_book_dir
// creates it.
class BookSearch : public ::testing::Test {
protected:
    TempDir tmp;
    fs::path root = tmp.path() / "root";
};

// Depth 0 is the working directory itself, so depths 0 to 5 cover it plus five ancestors.
TEST_F(BookSearch, FindsTheWorkingDirectoryAndUpToFiveAncestors) {
    make_book_dir(root);
    for (int depth = 0; depth <= 5; ++depth) {
        ScopedCwd cwd(make_chain(root, depth));
        EXPECT_EQ(find_book_directory(), root / "data") << "depth " << depth;
    }
    ScopedCwd cwd(make_chain(root, 6));  // the sixth ancestor is out of reach
    EXPECT_TRUE(find_book_directory().empty());
}

// Two book directories, at root and at root/l1/l2. From root/l1/l2/l3/l4 the nearer one at l2 must
// win.
TEST_F(BookSearch, NearestDirectoryWinsAndAnyEntryCounts) {
    make_book_dir(root);
    const fs::path mid = make_chain(root, 2);
    make_book_dir(mid);
    const fs::path deep = make_chain(root, 4);
    {
        ScopedCwd cwd(deep);
        EXPECT_EQ(find_book_directory(), mid / "data");
    }
    // A plain file called opening_books still marks the place.
    const fs::path near = make_chain(root, 3);
    fs::create_directories(near / "data");
    write_file(near / "data" / "opening_books", {});
    ScopedCwd cwd(deep);
    EXPECT_EQ(find_book_directory(), near / "data");
}

// The name is the full path of the book file, and the descending records come back sorted.
TEST_F(BookSearch, LoadsTheBookFileAndNamesItByItsPath) {
    const fs::path books = make_book_dir(root);
    write_file(books / "soviet_masters.bin", kTwoRecordsDescending);
    ScopedCwd cwd(make_chain(root, 2));
    OpeningBook book;
    load_opening_book(book);
    EXPECT_EQ(book.name, (root / "data" / "opening_books" / "soviet_masters.bin").string());
    ASSERT_EQ(book.entries.size(), 2u);
    EXPECT_EQ(book.entries[0].key, 0xBEEFu);
}

TEST_F(BookSearch, NonAsciiDirectoriesKeepTheBookFileAndNameItInUtf8) {
    // Latin with diacritics, Cyrillic, CJK, and a character outside the BMP.
    for (const char* sub : {"Schachb\xc3\xbc" "cher", "\xd1\x88\xd0\xb0\xd1\x85\xd0\xbc\xd0\xb0\xd1\x82\xd1\x8b",
                            "\xe6\xa3\x8b", "\xf0\x9f\x93\x96 books"}) {
        // Building the path from a u8string makes the library read these bytes as UTF-8, whatever
        // the locale.
        const fs::path base = root / fs::path(std::u8string(reinterpret_cast<const char8_t*>(sub)));
        write_file(make_book_dir(base) / "soviet_masters.bin", kTwoRecordsDescending);
        ScopedCwd cwd(make_chain(base, 1));
        OpeningBook book;
        load_opening_book(book);
        EXPECT_EQ(book.name, path_text_utf8(root) + "/" + sub + "/data/opening_books/soviet_masters.bin") << sub;
        EXPECT_EQ(book.entries.size(), 2u) << sub;
    }
}

// Each case first removes the nearer book file and then maybe rewrites it. Neither an absent file,
// an empty one nor 17 bytes (not a multiple of 16) sends the loader up to root's valid book.
TEST_F(BookSearch, FallsBackToTheBuiltInImageWithoutGoingFartherUp) {
    // A good file higher up must not be used once a nearer data/opening_books exists.
    write_file(make_book_dir(root) / "soviet_masters.bin", kTwoRecordsDescending);
    const fs::path near = make_chain(root, 1);
    const fs::path near_books = make_book_dir(near);
    ScopedCwd cwd(near);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool present;
    };
    const std::vector<Case> cases = {
        {"missing file", {}, false},
        {"empty file", {}, true},
        {"17 bytes", std::vector<uint8_t>(17, 1), true},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        fs::remove(near_books / "soviet_masters.bin", ec);
        if (c.present) write_file(near_books / "soviet_masters.bin", c.bytes);
        OpeningBook book;
        load_opening_book(book);
        EXPECT_EQ(book.name, EMBEDDED_BOOK_NAME) << c.what;
        // The embedded image holds whole 16-byte records, so its entry count is its size divided
        // by 16.
        EXPECT_EQ(book.entries.size(), embedded_book().size() / 16) << c.what;
    }
}

TEST_F(BookSearch, NoBookDirectoryAnywhereGivesTheBuiltInImage) {
    // Six levels down the search cannot reach root, and no level holds a book directory anyway.
    ScopedCwd cwd(make_chain(root, 6));
    OpeningBook book;
    load_opening_book(book);
    EXPECT_EQ(book.name, "embedded (soviet_masters.bin)");
    EXPECT_EQ(book.entries.size(), 180358u);
}

// The book sits right in the working directory, but that directory's name cannot be printed as one
// line, so the embedded image is used instead.
TEST_F(BookSearch, WorkingDirectoryWithUnprintableNameUsesTheBuiltInImage) {
    const fs::path odd = root / "odd\xff\nname";
    write_file(make_book_dir(odd) / "soviet_masters.bin", kTwoRecordsDescending);
    ScopedCwd cwd(odd);
    OpeningBook book;
    load_opening_book(book);
    EXPECT_EQ(book.name, EMBEDDED_BOOK_NAME);
}

// Skipped when running as root, because root ignores permissions. Permissions are restored before
// the checks so TempDir can remove the tree whatever the checks find.
TEST_F(BookSearch, UnreadableAncestorsEndTheSearch) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    const fs::path locked = make_chain(root, 1);
    const fs::path deep = make_chain(root, 3);
    make_book_dir(root);
    ScopedCwd cwd(deep);
    fs::permissions(locked, fs::perms::none);
    const fs::path found = find_book_directory();
    OpeningBook book;
    load_opening_book(book);
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(book.name, EMBEDDED_BOOK_NAME);
}

TEST_F(BookSearch, RemovedWorkingDirectoryGivesNoResult) {
    const fs::path gone = make_chain(root, 1);
    ScopedCwd cwd(gone);
    // Removes the now-empty working directory while the process still stands in it.
    fs::remove(gone);
    EXPECT_TRUE(find_book_directory().empty());
    OpeningBook book;
    load_opening_book(book);
    EXPECT_EQ(book.name, EMBEDDED_BOOK_NAME);
}
