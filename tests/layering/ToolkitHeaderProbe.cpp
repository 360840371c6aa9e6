// Compiled as application code is, by the layering test, which expects the
// compiler to find no such header: only src/platform/ may see the toolkit.
#include TOOLKIT_HEADER
