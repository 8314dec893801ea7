// Formatting of the learned tables in the layout of the other piece-square sets.
#include "table_source.h"

#include <cstdio>

#include "texel_fit.h"

namespace {

// Indexed by piece kind 0..6. Kind 0 gets an empty row in the output.
const char* const KIND_NAMES[7] = {"none", "pawn", "knight", "bishop", "rook", "queen", "king"};

// Writes one [7][64] array: an empty row for kind 0, then, for kinds 1 to 6, eight lines of eight
// values from values[kind * 64 + rank * 8 + file], rank 1 first. The kind-0 values in the input
// are never read.
void append_table(std::string& out, const char* name, const char* comment, const int32_t* values) {
    out += "// ";
    out += comment;
    out += "\nconst int32_t ";
    out += name;
    out += "[7][64] = {\n    {},  // none\n";
    char buffer[16];
    for (int kind = 1; kind <= 6; ++kind) {
        out += "    {  // ";
        out += KIND_NAMES[kind];
        out += ", rank 1 first\n";
        for (int rank = 0; rank < 8; ++rank) {
            out += "       ";
            for (int file = 0; file < 8; ++file) {
                // " %4d," pads each value to width 4. Even -2147483648 needs only 14 of the 16
                // bytes, terminator included.
                std::snprintf(buffer, sizeof buffer, " %4d,", values[kind * 64 + rank * 8 + file]);
                out += buffer;
            }
            out += "\n";
        }
        out += "    },\n";
    }
    out += "};\n";
}

}  // namespace

// Emits the header comment with the recipe, the include, the middle-game table from params, and
// then the end-game table from params + ENTRY_COUNT.
std::string learned_table_source(const int32_t* params, const std::string& recipe) {
    std::string out;
    out += "// The \"learned\" piece-square set: a logistic fit of the full evaluation to the\n";
    out += "// outcomes of brelvin's self-play games, with the pesto material values fixed and\n";
    out += "// every entry within -47..50. Written by tools/pst_tuning/pst_tuner; the recipe is\n";
    out += "// in tools/README.md. Pawn rows on ranks 1 and 8 stay 0.\n";
    out += "// " + recipe + "\n";
    out += "#include \"pst.h\"\n\n";
    append_table(out, "learned_mg_table", "Middle-game values, a1-first.", params);
    out += "\n";
    append_table(out, "learned_eg_table", "End-game values, a1-first.", params + ENTRY_COUNT);
    return out;
}
