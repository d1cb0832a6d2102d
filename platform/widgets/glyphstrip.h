#pragma once

#include <QIcon>
#include <QImage>

namespace platform {

// A button picture in the classic form: a strip of 32 x 16 pixels in the 16 standard colours
// holding two 16 x 16 images side by side, the left one drawn while the button is enabled,
// the right one while it is disabled. The colour of the bottom-left pixel is transparent. The
// icon is drawn for each screen at its scale, each picture pixel as a block of whole device
// pixels, so that it stays sharp on a scaled screen and on a window moved to one.
//
// Rows are 32 characters each, one per pixel, in this palette:
//   k black  m maroon  g green  o olive  n navy  p purple  t teal  s silver (light grey)
//   d grey (dark grey)  r red  l lime  y yellow  b blue  f fuchsia  c cyan  w white
QImage glyphStripImage(const char *const rows[16]);
QIcon glyphStripIcon(const char *const rows[16]);

} // namespace platform
