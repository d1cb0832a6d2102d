#include "designfont.h"

#include <QFontDatabase>
#include <QStringList>

namespace platform {

namespace {

const QStringList fontFolders = {
    QStringLiteral("/usr/share/wine/fonts"),
    QStringLiteral("/usr/share/fonts/truetype/wine"),
};

QString &loadedFamily()
{
    static QString family;
    return family;
}

} // namespace

void loadDesignFonts()
{
    if (!loadedFamily().isEmpty())
        return;
    for (const QString &folder : fontFolders) {
        const int regular = QFontDatabase::addApplicationFont(folder + QStringLiteral("/tahoma.ttf"));
        if (regular < 0)
            continue;
        QFontDatabase::addApplicationFont(folder + QStringLiteral("/tahomabd.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(regular);
        if (!families.isEmpty()) {
            loadedFamily() = families.first();
            return;
        }
    }
}

QFont designFont(int pixelSize, int style)
{
    QFont font(loadedFamily().isEmpty() ? QStringLiteral("Tahoma") : loadedFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(style & Bold);
    font.setItalic(style & Italic);
    font.setUnderline(style & Underline);
    return font;
}

} // namespace platform
