// Placeholder until generated.
#include "opening_tree.h"
namespace compact {
const BookNode book_tree[] = {0x9434, 0x9333, 0x9232, 0x0625};
const int32_t book_tree_size = 4;
const uint8_t book_weights[] = {0xF8, 0x45};
}  // namespace compact
