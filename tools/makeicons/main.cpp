// Writes the bee icon in every size the desktop asks for, as a hicolor icon tree:
//   makeicons OUTPUT_DIR ICON_NAME
// gives OUTPUT_DIR/16x16/apps/ICON_NAME.png ... OUTPUT_DIR/256x256/apps/ICON_NAME.png.
// Only QImage is drawn on, so no display and no application object are needed.
#include "app/icon/beeicon.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: makeicons OUTPUT_DIR ICON_NAME\n", stderr);
        return 2;
    }
    const QString outputDir = QString::fromLocal8Bit(argv[1]);
    const QString iconName = QString::fromLocal8Bit(argv[2]);

    for (int size : beeIconSizes) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(outputDir).arg(size);
        const QString file = folder + QLatin1Char('/') + iconName + QStringLiteral(".png");
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "makeicons: cannot create %s\n", qPrintable(folder));
            return 1;
        }
        if (!beeImage(size).save(file, "PNG")) {
            std::fprintf(stderr, "makeicons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
