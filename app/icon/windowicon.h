#pragma once

class QWidget;

// Gives the program's windows the bee icon. The window manager reads every size of a window's
// icon before it maps the window, and the 128 and 256 px images would hold the main window
// back by some ten milliseconds; so the windows start with the title bar and taskbar sizes,
// and the icon gets all six sizes once the main window's first frame has been painted.
void installWindowIcon(QWidget *mainWindow);
