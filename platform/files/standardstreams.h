#pragma once

namespace platform {

// Opens standard input, output and error on the null device where any of them is closed, so
// that no file or connection the program opens later takes one of those numbers and receives
// what is written to the stream. Call it first of all.
void openClosedStandardStreams();

} // namespace platform
