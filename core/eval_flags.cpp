// The live evaluation switches, starting at their documented defaults.
#include "eval_types.h"

EvalFlags eval_flags{};
