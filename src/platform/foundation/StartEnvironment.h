#pragma once

#include <string>

typedef struct _GAppLaunchContext GAppLaunchContext;

namespace platform::foundation {

// Sets a variable for this process and the engine's processes, which it
// starts later, but not for programs the browser opens: those get the value
// it was started with (RestoreStartEnvironment). Called at start, while the
// process has no other thread.
void ChangeStartEnvironment(char const* name, std::string const& value);

// Programs the browser starts get the environment it was started with.
void RestoreStartEnvironment(GAppLaunchContext* context);

} // namespace platform::foundation
