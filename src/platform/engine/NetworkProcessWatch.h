#pragma once

// The engine's network process, watched from the main loop. The engine has
// no signal for that process ending, and a download in flight then simply
// stops: it is never failed or finished, and calling into it afterwards
// (cancelling it) crashes inside the engine. So the process is found among
// this process's children and its end seen through a pidfd.

#include <cstdint>
#include <functional>

namespace platform::engine {

// One network process, as found by RunningNetworkProcess; 0 is none.
using NetworkProcessId = std::uint64_t;

// The network process running now, looked for afresh when the one watched
// has ended or none is watched, and from then on watched; 0 when none runs.
NetworkProcessId RunningNetworkProcess();

// Whether that process is the one watched and still runs. An end seen here
// first is reported (WhenNetworkProcessEnds) before this returns.
bool NetworkProcessRuns(NetworkProcessId process);

// `ended` runs from the main loop, with its id, each time a watched network
// process ends. For the life of the program.
void WhenNetworkProcessEnds(std::function<void(NetworkProcessId)> ended);

} // namespace platform::engine
