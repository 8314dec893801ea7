#pragma once
// Writes the fitted "learned" set as the C++ source of core/pst_learned.cpp.
#include <cstdint>
#include <string>

// params: middle-game entries (kind * 64 + square) then end-game entries.
// recipe: a line telling how the values were made, put into the file's comment.
std::string learned_table_source(const int32_t* params, const std::string& recipe);
