// Command-line modes that expose one part of the engine each, for testing.
#pragma once

namespace compact {

// Runs the mode named by argv[1] and returns true; returns false when the arguments
// name no mode (or lack what the mode needs), so the caller runs the UCI loop.
bool run_diagnostic_mode(int argc, char** argv);

}  // namespace compact
