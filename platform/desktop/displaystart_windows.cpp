#include "displaystart.h"

// A Windows desktop program always has its desktop: there is no display to look for, no
// window system to choose between, and the toolkit's start messages go where they always go.

namespace platform {

DisplayStart::DisplayStart() = default;

DisplayStart::~DisplayStart() = default;

void DisplayStart::finished()
{
    m_watching = false;
}

} // namespace platform
