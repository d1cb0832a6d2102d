#include "designfontfolders.h"

namespace platform {

QStringList designFontFolders()
{
    return {QStringLiteral("/usr/share/wine/fonts"),
            QStringLiteral("/usr/share/fonts/truetype/wine")};
}

bool engineThickensBold()
{
    return true;
}

const char fontFileMode[] = "rbe";

} // namespace platform
