#pragma once

#include <QFont>

namespace platform {

// Makes the Tahoma-compatible faces known to the program (they are installed, but not
// registered with fontconfig). Where they are missing, the default sans face serves.
void loadDesignFonts();

// Reads the bold face's file and adapts it on a thread of its own, so that loadDesignFonts()
// finds it ready; to be started before the application object, which spends longer connecting
// to the display. Without it, loadDesignFonts() does the same work itself.
// For bench/: startup_bench's start-up to a visible main window vs floor.
void prepareDesignFontsAhead();

enum FontStyle { Regular = 0, Bold = 1, Italic = 2, Underline = 4 };

// The program's face, Tahoma, at a character height in pixels (11 px is 8 pt at 96 dpi).
// Where the Tahoma-compatible faces are missing, the default sans face.
QFont designFont(int pixelSize, int style = Regular);

// The height the desktop gives one line of text in a face, as a label sized to its text takes
// it: the face's full ascent and descent, each in whole pixels. Qt's own line height follows the
// face's typographic ascent, which is lower (11 px against 13 px for Tahoma at 11 px).
int fullLineHeight(const QFont &font);

} // namespace platform
