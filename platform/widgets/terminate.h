#pragma once

namespace platform {

// Asks the program to end with exitCode once control is back in the event loop; the caller
// runs on to its end. The windows are then destroyed without being asked to close.
void requestTerminate(int exitCode);

} // namespace platform
