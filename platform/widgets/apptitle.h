#pragma once

#include <QString>

namespace platform {

// The program's title, derived from the file name of the program: the name up to its first
// dot, every character after the first in lower case ("TARNIVEL.exe" gives "Tarnivel").
QString titleFromFileName(const QString &fileName);

// The title of the running program; the caption of its plain message boxes and error reports.
QString applicationTitle();

} // namespace platform
