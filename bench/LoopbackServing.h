#pragma once

// What both loopback servers of the benchmarks do around their handlers:
// listen on 127.0.0.1 (https with a certificate), say the port, and run
// until a time limit, a request limit, SIGTERM or SIGINT.

#include <glib.h>
#include <libsoup/soup.h>

struct LoopbackServing {
    char const* name = "";    // for messages: "quorvi-bench-server: ..."
    char* certFile = nullptr; // --tls-cert: https with this PEM certificate...
    char* keyFile = nullptr;  // --tls-key: ...and this key (default: the certificate's file)
    char* portFile = nullptr; // --port-file: the port goes here, written whole (default: stdout)
    char* logFile = nullptr;  // --log: every request is logged here, appended
    int maxSeconds = 3600;    // --max-seconds
    int maxRequests = 10000;  // --max-requests
};

// Adds the options above to `context`, which writes them into `serving`.
void AddServingOptions(GOptionContext* context, LoopbackServing& serving);

// Logs a request as "<microseconds since the epoch> <path>", with " <query>"
// after it when there is one, and stops the server a second after the last
// allowed request (so that its answer goes out first).
void CountRequest(char const* path, char const* query);

// Serves `handler` for every path until the server stops; gives the exit
// status for main.
int ServeOnLoopback(LoopbackServing const& serving, SoupServerCallback handler, gpointer data);
