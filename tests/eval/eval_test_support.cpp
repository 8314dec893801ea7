/*
 * Builds switch sets by writing through each member pointer in EVAL_FLAG_FIELDS.
 */
#include "eval_test_support.h"



EvalFlags flags_all(bool on) {
    EvalFlags f;
    for (auto field : EVAL_FLAG_FIELDS) f.*field = on;
    return f;
}

EvalFlags flags_only(bool EvalFlags::* field) {
    EvalFlags f = flags_all(false);
    f.*field = true;
    return f;
}
