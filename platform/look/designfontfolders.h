#pragma once

#include <QStringList>

namespace platform {

// The folders, in order, where the program finds the Tahoma-compatible faces that it loads
// itself and whose bold it repairs: the faces of Wine's fonts-wine package. On Linux they are
// not registered with the system; on Windows the system's own Tahoma serves and there are
// none, except under Wine, whose Tahoma those very faces are.
QStringList designFontFolders();

// Whether the toolkit's font engine thickens a face that is not marked bold when bold is asked
// for, as Qt's own FreeType engine does on Linux. Where it does not (the system's text drawing
// under Wine), the bold face thickened in the file is drawn instead.
bool engineThickensBold();

// The C library's mode for reading a face's file: binary, not handed to child processes.
extern const char fontFileMode[];

} // namespace platform
