#include "support/RunProgram.h"

#include <glib.h>

namespace quorvi::test {

std::vector<char const*> ArgvPointers(std::vector<std::string> const& argv)
{
    std::vector<char const*> pointers;
    for (auto const& argument : argv)
        pointers.push_back(argument.c_str());
    pointers.push_back(nullptr);
    return pointers;
}

std::optional<std::string> RunProgram(std::vector<std::string> const& argv, std::string* failure)
{
    // Not GSubprocess: the UI tests' process comes close to 2048 interned
    // names, and what GSubprocess brings in took it past them now and then.
    // GLib then drops the first block of its quark table on purpose, which
    // the leak checker reports.
    auto pointers = ArgvPointers(argv);
    gchar* out = nullptr;
    gchar* err = nullptr;
    gint status = 0;
    GError* error = nullptr;
    bool ran = g_spawn_sync(nullptr, const_cast<gchar**>(pointers.data()), nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                            nullptr, &out, &err, &status, &error);
    bool succeeded = ran && g_spawn_check_wait_status(status, nullptr);
    std::string output = out ? out : "";
    if (!succeeded && failure)
        *failure = argv[0] + ": " + (error ? error->message : err ? err : "") + output;
    g_free(out);
    g_free(err);
    g_clear_error(&error);
    return succeeded ? std::optional(output) : std::nullopt;
}

} // namespace quorvi::test
