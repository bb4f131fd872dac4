#pragma once
// The baseline the relay is measured against: a bare ENet relay (forward
// each packet to the other members of the sender's room, nothing else) and
// raw ENet clients, run in this process under the same options.
#include "RelayBenchOptions.h"

namespace RelayBench {

// Prints the same JSON line as the real run; returns the exit status.
int RunBareBaseline(const Options& options);

} // namespace RelayBench
