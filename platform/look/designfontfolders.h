#pragma once

#include <QStringList>

namespace platform {

// The folders, in order, where the program finds the Tahoma-compatible faces that it loads
// itself and whose bold it repairs: the faces of Wine's fonts-wine package. On Linux they are
// not registered with the system; on Windows the system's own Tahoma serves and there are
// none, except under Wine, whose Tahoma those very faces are.
QStringList designFontFolders();

// The C library's mode for reading a face's file: binary, not handed to child processes.
extern const char fontFileMode[];

} // namespace platform
