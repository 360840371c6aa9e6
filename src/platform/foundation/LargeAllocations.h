#pragma once

namespace platform::foundation {

// glibc serves an allocation of 128 KiB or more from a mapping of its own,
// unmapped when it is freed; but once such a mapping is freed, glibc raises
// that threshold to its size, and later allocations up to it come from the
// heap, which keeps them when they are freed unless they lie together at its
// end. The toolkit's cairo drawing and the engine make and free buffers of
// the page's size in every frame: after the first frame, up to three of them
// (some 10 MiB for a 1200x800 window) stayed in the heap or not, as small
// allocations happened to fall between them. The threshold kept where glibc
// starts gives every such buffer back when it is freed. Called at start,
// before the toolkit allocates anything.
void GiveLargeAllocationsBackWhenFreed();

} // namespace platform::foundation
