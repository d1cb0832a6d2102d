#include "designfont.h"

#include "boldface.h"
#include "designfontfolders.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRawFont>
#include <QScreen>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <future>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

const QStringList fontFolders = designFontFolders();

QString &loadedFamily()
{
    static QString family;
    return family;
}

// The bold file is bold in its small bitmaps only; its outlines, which are what gets drawn,
// have regular strokes on bold advance widths. They are thickened, so bold text keeps the bold
// widths and looks bold: by the engine as it draws, or, for scaled screens and for an engine
// that does not thicken, in the file. Without a usable bold file the engine thickens the
// regular face instead, on its narrower widths.
struct BoldFace
{
    QString folder;
    QByteArray file;
    QByteArray outward;
    QByteArray thickened;
};

// Once any screen is scaled, Qt fits no glyph to the pixel grid on any screen, and its own
// thickening, made at the unscaled size, comes out too thin on the scaled ones: there the face
// thickened in the file is drawn. Otherwise the engine thickens after fitting to the grid, as
// the desktop draws bold at 100 %.
bool anyScreenScaled()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [](const QScreen *screen) {
        return !qFuzzyCompare(screen->devicePixelRatio(), 1.0);
    });
}

// Read with the C library, not QFile: this may run on a thread of its own before the
// application object exists, and the first QObject made decides which thread Qt takes for
// the main one.
QByteArray fileBytes(const QString &path)
{
    QByteArray bytes;
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), fontFileMode);
    if (!file)
        return bytes;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, qsizetype(got));
    std::fclose(file);
    return bytes;
}

BoldFace adaptedBoldFace(const QString &folder)
{
    const QByteArray file = fileBytes(folder + QStringLiteral("/tahomabd.ttf"));
    if (file.isEmpty())
        return {folder, {}, {}, {}};
    return {folder, file, outwardBoldFace(file), thickenedBoldFace(file)};
}

// The bold face of the first folder that holds the regular one.
BoldFace firstBoldFace()
{
    for (const QString &folder : fontFolders) {
        const QByteArray regular = QFile::encodeName(folder + QStringLiteral("/tahoma.ttf"));
        if (::access(regular.constData(), R_OK) == 0)
            return adaptedBoldFace(folder);
    }
    return {};
}

std::future<BoldFace> &boldFaceAhead()
{
    static std::future<BoldFace> ahead;
    return ahead;
}

// Where the OS/2 table keeps the ascent and descent that the desktop lays text out with.
constexpr qsizetype winAscentAt = 74;
constexpr qsizetype winDescentAt = 76;

} // namespace

void prepareDesignFontsAhead()
{
    if (boldFaceAhead().valid())
        return;
    // Where no thread can be had, the bold face is read when the fonts are loaded.
    try {
        boldFaceAhead() = std::async(std::launch::async, firstBoldFace);
    } catch (const std::system_error &) {
    }
}

void loadDesignFonts()
{
    if (!loadedFamily().isEmpty())
        return;
    const BoldFace ahead = boldFaceAhead().valid() ? boldFaceAhead().get() : BoldFace();
    for (const QString &folder : fontFolders) {
        const QString regularPath = folder + QStringLiteral("/tahoma.ttf");
        // An engine that does not thicken bold (GDI) also draws the file's small pictures.
        const int regular = engineThickensBold() ? QFontDatabase::addApplicationFont(regularPath)
                                                 : QFontDatabase::addApplicationFontFromData(
                                                       outlinesOnlyFace(fileBytes(regularPath)));
        if (regular < 0)
            continue;
        const BoldFace bold = ahead.folder == folder ? ahead : adaptedBoldFace(folder);
        // Drawn without smoothing, the strokes must not grow taller (GDI).
        const QByteArray face = !engineThickensBold() ? widenedBoldFace(bold.file)
                                : anyScreenScaled()   ? bold.thickened
                                                      : bold.outward;
        if (!face.isEmpty())
            QFontDatabase::addApplicationFontFromData(face);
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

int fullLineHeight(const QFont &font)
{
    const QRawFont face = QRawFont::fromFont(font);
    const QByteArray metrics = face.fontTable("OS/2");
    if (metrics.size() < winDescentAt + 2 || face.unitsPerEm() <= 0)
        return QFontMetrics(font).height();
    const double scale = QFontInfo(font).pixelSize() / face.unitsPerEm();
    const auto scaled = [&](qsizetype at) {
        return qRound(qFromBigEndian<quint16>(metrics.constData() + at) * scale);
    };
    return scaled(winAscentAt) + scaled(winDescentAt);
}

} // namespace platform
