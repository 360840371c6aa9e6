#pragma once

namespace platform::engine {

// The engine's network process speaks HTTP/1.1 only. libsoup 3.2, which it
// fetches with, keeps every frame of an HTTP/2 response it has not yet
// handed on in a list it walks from the start for each new frame, and gives
// the server flow-control credit as soon as a frame arrives: a download over
// HTTP/2 holds the whole file in the network process (1 GiB took 1.1 GiB of
// memory and ran at 4 to 6 MiB/s), where over HTTP/1.1 it holds a few MiB
// and runs at the engine's full pace. libsoup reads SOUP_FORCE_HTTP1 from
// the network process's environment, which the engine starts it with; any
// value forces HTTP/1.1. Pages pay little for it: a page of many parts,
// over a link with 100 ms of round trip, took at most 5 % longer to load
// over HTTP/1.1, with the engine's six connections to a server, than over
// HTTP/2 (bench/page-protocols).
//
// Sets the variable in this process, so that every network process the
// engine starts inherits it, and keeps it from programs the browser opens
// (foundation::RestoreStartEnvironment). Called at start, before the first
// web view, while the process has no other thread.
void KeepNetworkOnHttp1();

} // namespace platform::engine
