/*
 * Reports broken properties and captures engine output for the fuzz harnesses. fail writes to a
 * copy of the original standard error, taken once by report_fd and also given to the sanitizer,
 * then aborts. A Capture is used as begin, text, then end: begin points the descriptor at an
 * unlinked temporary file and empties it, text reads it back, end restores the saved target.
 */
#include "fuzz_support.h"

#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace fuzz {

namespace {

// A copy of the standard error the process started with: reports go there even while
// a harness captures descriptor 2.
int report_fd() {
    // Runs once, so a capture begun later does not change where reports go.
    static const int fd = [] {
        const int d = dup(2);
        if (d >= 0) __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(d)));
        return d >= 0 ? d : 2;
    }();
    return fd;
}

void write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        // An error or zero-byte write ends the report early instead of looping.
        if (n <= 0) return;
        text.remove_prefix(static_cast<size_t>(n));
    }
}

}  // namespace

void fail(std::string_view what, std::string_view detail) {
    std::string text = "\n*** fuzz property broken: ";
    text += what;
    text += '\n';
    if (!detail.empty()) {
        text += detail;
        // The detail gets a final newline so the report ends on a whole line.
        if (detail.back() != '\n') text += '\n';
    }
    write_all(report_fd(), text);
    std::abort();
}

Capture::Capture(int fd) : fd_(fd) {
    (void)report_fd();  // taken before descriptor 2 is ever redirected
    char name[] = "/tmp/engines_fuzz_capture_XXXXXX";
    file_ = mkstemp(name);
    if (file_ < 0) fail("cannot create the capture file");
    // Unlinked at once: the file lives only as long as its descriptor.
    unlink(name);
}

Capture::~Capture() {
    end();
    if (file_ >= 0) close(file_);
}

void Capture::begin() {
    // Flushing first keeps text buffered before begin out of the file.
    std::fflush(fd_ == 1 ? stdout : stderr);
    // A second begin while captured keeps the first saved target and only empties the file.
    if (saved_ < 0) {
        saved_ = dup(fd_);
        if (saved_ < 0 || dup2(file_, fd_) < 0) fail("cannot redirect output into the capture file");
    }
    if (ftruncate(file_, 0) != 0 || lseek(file_, 0, SEEK_SET) != 0) fail("cannot empty the capture file");
}

std::string Capture::text() const {
    std::fflush(fd_ == 1 ? stdout : stderr);
    struct stat info {};
    if (fstat(file_, &info) != 0) fail("cannot read the capture file");
    std::string out(static_cast<size_t>(info.st_size), '\0');
    size_t got = 0;
    while (got < out.size()) {
        // pread leaves the shared file offset alone, so later writes keep appending where they
        // were.
        const ssize_t n = pread(file_, out.data() + got, out.size() - got, static_cast<off_t>(got));
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    out.resize(got);
    return out;
}

void Capture::end() {
    if (saved_ < 0) return;
    std::fflush(fd_ == 1 ? stdout : stderr);
    dup2(saved_, fd_);
    close(saved_);
    saved_ = -1;
}

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        if (nl == std::string_view::npos) {
            lines.emplace_back(text);
            break;
        }
        lines.emplace_back(text.substr(0, nl));
        // For example "a\n\nb" gives "a", "", "b"; a trailing newline adds no empty line.
        text.remove_prefix(nl + 1);
    }
    return lines;
}

std::vector<std::string> split_words(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

std::string first_word(const std::string& line) {
    std::istringstream in(line);
    std::string w;
    in >> w;
    return w;
}

}  // namespace fuzz
