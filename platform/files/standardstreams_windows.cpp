#include "standardstreams.h"

// A Windows desktop program starts without standard streams, and the system never hands out
// their numbers to the files it opens: there is nothing to guard.

namespace platform {

void openClosedStandardStreams() {}

} // namespace platform
