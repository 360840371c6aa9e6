#pragma once

#include <optional>
#include <string>

namespace platform::engine::detail {

// GL drawn by a software driver (llvmpipe) costs the window and every web
// process tens of MiB and slows the start, for nothing a page can see: on
// such a machine the toolkit draws with cairo and the web engine, finding that
// the toolkit has no GL, turns its hardware acceleration off. Hardware GL keeps the
// toolkit's and the engine's defaults, and a renderer the user picked with
// GSK_RENDERER is always kept.
//
// How the toolkit is told to leave GL alone: GTK 4.16 and later read
// GDK_DISABLE=gl (and only warn about GDK_DEBUG's gl-disable, which they no
// longer know), the ones before GDK_DEBUG=gl-disable.
struct GlOffSwitch {
    char const* variable;
    char const* flag;
};
GlOffSwitch GlOffSwitchOf(unsigned gtkMajor, unsigned gtkMinor);
// The one of the GTK this process loaded.
GlOffSwitch LoadedToolkitsGlOffSwitch();

// The value of that switch's variable that does it, given the user's
// GSK_RENDERER and the variable's own value (null when unset); nothing when
// the environment stays as it is.
std::optional<std::string> RendererFlags(GlOffSwitch glOff, char const* userRenderer, char const* userFlags,
                                         bool softwareGl);

// Whether GL here can only be drawn by the CPU: software is asked for
// (LIBGL_ALWAYS_SOFTWARE, a software GALLIUM_DRIVER), or there is no GPU
// render node to open.
bool IsGlSoftware();

// Applies the choice above, and names cairo in GSK_RENDERER so that no
// window tries GL first; on software GL it also leaves this process without
// EGL drivers (the web processes keep theirs). Called before the toolkit
// starts, while the process has no other thread.
void ChooseRenderer();

} // namespace platform::engine::detail
