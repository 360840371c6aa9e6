#pragma once

namespace platform::engine {

// The engine's network process speaks HTTP/1.1 only where the libsoup it
// fetches with holds an HTTP/2 download whole. libsoup gives the server
// flow-control credit for every frame as soon as it arrives, whether or not
// the body has been read on, so a download over HTTP/2 keeps the whole file
// in the network process: 1 GiB took 1.1 GiB of memory there with libsoup
// 3.2.3 (which also walked its list of frames from the start for each new
// one, and crawled at 4 to 6 MiB/s), and libsoup 3.6.5, fast again, still
// held all of it. Over HTTP/1.1 a download holds a few MiB and runs at the
// engine's full pace. libsoup reads SOUP_FORCE_HTTP1 from the network
// process's environment, which the engine starts it with; any value forces
// HTTP/1.1. Pages pay for it: a navigation in a running browser to a server
// 20 to 50 ms away took about two round trips longer over HTTP/1.1, with the
// engine's six connections, than over HTTP/2 (bench/page-protocols; README.md
// gives the figures); a download never holds a whole file.
//
// Where the libsoup in use needs it, sets the variable in this process, so
// that every network process the engine starts inherits it, and keeps it
// from programs the browser opens (foundation::RestoreStartEnvironment).
// Says whether it did. QUORVI_BENCH_ALLOW_HTTP2 (any value) leaves HTTP/2
// on, for the benchmark only. Called at start, before the first web view,
// while the process has no other thread.
bool KeepNetworkOnHttp1WhereNeeded();

namespace detail {

// Whether libsoup `major`.`minor` holds an HTTP/2 download whole: every
// release measured (bench/download --http2) up to 3.6 does. A later one
// speaks HTTP/2 until a measurement finds it does the same.
bool HoldsHttp2DownloadsWhole(unsigned major, unsigned minor);

} // namespace detail
} // namespace platform::engine
