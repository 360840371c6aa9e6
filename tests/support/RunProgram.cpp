#include "support/RunProgram.h"

#include <gio/gio.h>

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
    GError* error = nullptr;
    auto pointers = ArgvPointers(argv);
    GSubprocess* process = g_subprocess_newv(pointers.data(), GSubprocessFlags(G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_PIPE), &error);
    gchar* out = nullptr;
    gchar* err = nullptr;
    bool ran = process && g_subprocess_communicate_utf8(process, nullptr, nullptr, &out, &err, &error);
    bool succeeded = ran && g_subprocess_get_if_exited(process) && g_subprocess_get_exit_status(process) == 0;
    std::string output = out ? out : "";
    if (!succeeded && failure)
        *failure = argv[0] + ": " + (error ? error->message : err ? err : "") + output;
    g_free(out);
    g_free(err);
    g_clear_error(&error);
    if (process)
        g_object_unref(process);
    return succeeded ? std::optional(output) : std::nullopt;
}

} // namespace quorvi::test
