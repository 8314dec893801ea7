// The tests need the global tables, built once as the program's entry point does.
#include <gtest/gtest.h>

#include "tables.h"

int main(int argc, char** argv) {
    init_tables();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
