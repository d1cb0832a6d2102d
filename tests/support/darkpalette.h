#pragma once

#include <QPalette>

namespace testsupport {

// A dark desktop palette, as a dark desktop theme gives one: light text on dark grounds.
QPalette darkPalette();

} // namespace testsupport
