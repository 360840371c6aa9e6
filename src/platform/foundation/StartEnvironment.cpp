#include "platform/foundation/StartEnvironment.h"

#include <gio/gio.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace platform::foundation {
namespace {

// The variables start-up changed, with the values they had (none: unset).
struct StartValue {
    char const* name;
    std::optional<std::string> value;
};

std::vector<StartValue>& Started()
{
    static std::vector<StartValue> started;
    return started;
}

} // namespace

void ChangeStartEnvironment(char const* name, std::string const& value)
{
    // Changed again, it still had the first value when the browser started.
    bool recorded = std::any_of(Started().begin(), Started().end(),
                                [&](StartValue const& started) { return std::strcmp(started.name, name) == 0; });
    if (!recorded) {
        char const* before = g_getenv(name);
        Started().push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
    }
    g_setenv(name, value.c_str(), TRUE);
}

void RestoreStartEnvironment(GAppLaunchContext* context)
{
    if (!context)
        return;
    for (StartValue const& started : Started()) {
        if (started.value)
            g_app_launch_context_setenv(context, started.name, started.value->c_str());
        else
            g_app_launch_context_unsetenv(context, started.name);
    }
}

} // namespace platform::foundation
