// Fail-hard alpha-beta search over fixed global per-ply arrays: root search in generation
// order, inner search with null move, extensions and killers, and a quiescence search.
#pragma once
#include <cstdint>

#include "board.h"
#include "movegen.h"

namespace compact {

constexpr int SEARCH_PLIES = 32;
constexpr int MAX_SEARCH_PLY = 13;  // nodes at this ply are evaluated, never expanded

constexpr int32_t ROOT_ALPHA = -32001;  // also the root score with no legal move
constexpr int32_t ROOT_BETA = 32000;
constexpr int32_t MATE_SCORE = 30000;   // mated at ply p scores p - MATE_SCORE
constexpr int32_t PATH_REPETITION_SCORE = -32;
constexpr int32_t PV_MAX = 32;

struct PlyState {
    int32_t alpha;
    int32_t beta;
    int32_t depth;
    int32_t static_eval;
    int32_t killer1;
    int32_t killer2;
    int32_t null_done;
    int32_t check_ext;
    uint32_t path_hash;
    Move pv[PV_MAX];
    int32_t pv_len;
    Move moves[MAX_MOVES];
};

extern PlyState ply_state[SEARCH_PLIES];

extern Move root_best;
extern int32_t root_depth;
extern int32_t pv_on;
extern int32_t stop;
extern int32_t deadline;  // clock_ms() value; 0 = none
extern uint32_t nodes;
extern uint32_t qnodes;
extern uint32_t capnodes;
extern int32_t maxply;
extern uint32_t seecalls;   // reported by the diagnostic modes; nothing counts them
extern uint32_t seepruned;

int32_t search_root(int32_t depth);
int32_t search(int32_t ply);
int32_t quiesce(int32_t ply);
void pick_next_move(Move* list, int32_t end, int32_t start, int32_t ply);

// Clears the killer slots and null-move marks of every ply.
void clear_killers_and_null_marks();

}  // namespace compact
