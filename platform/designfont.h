#pragma once

#include <QFont>

namespace platform {

// Makes the Tahoma-compatible faces known to the program (they are installed, but not
// registered with fontconfig). Where they are missing, the default sans face serves.
void loadDesignFonts();

enum FontStyle { Regular = 0, Bold = 1, Italic = 2, Underline = 4 };

// The design's face at a character height in pixels (11 px is 8 pt at 96 dpi).
QFont designFont(int pixelSize, int style = Regular);

} // namespace platform
