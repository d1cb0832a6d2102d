// What the Windows program carries, read back from the built Tarnivel.exe by the system's
// own calls: its version resource, its manifest, its icon, and the libraries beside it.
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTest>

#include <memory>
#include <vector>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

const QString program = QStringLiteral(TARNIVEL_PROGRAM);

std::wstring native(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

struct Module
{
    HMODULE handle = nullptr;
    ~Module()
    {
        if (handle)
            ::FreeLibrary(handle);
    }
};

QByteArray resource(HMODULE module, LPCWSTR type, LPCWSTR name)
{
    const HRSRC found = ::FindResourceW(module, name, type);
    const HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    const void *data = loaded ? ::LockResource(loaded) : nullptr;
    return data ? QByteArray(static_cast<const char *>(data), ::SizeofResource(module, found))
                : QByteArray();
}

} // namespace

class ResourcesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void version();
    void manifest_data();
    void manifest();
    void iconSizes();
    void librariesBeside_data();
    void librariesBeside();
};

void ResourcesTest::version()
{
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(native(program).c_str(), &ignored);
    QVERIFY(size > 0);
    std::vector<BYTE> info(size);
    QVERIFY(::GetFileVersionInfoW(native(program).c_str(), 0, size, info.data()));

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    QVERIFY(::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void **>(&fixed), &length));
    QCOMPARE(fixed->dwFileVersionMS, DWORD(MAKELONG(0, 1)));
    QCOMPARE(fixed->dwFileVersionLS, DWORD(0));
    QCOMPARE(fixed->dwProductVersionMS, DWORD(MAKELONG(0, 1)));

    const auto text = [&](const wchar_t *name) {
        wchar_t *value = nullptr;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040E04B0\\") + name;
        if (!::VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void **>(&value),
                              &length) ||
            !value)
            return QString();
        return QString::fromWCharArray(value);
    };
    QCOMPARE(text(L"ProductName"), u"Tarnivel összes költeménye"_s);
    QCOMPARE(text(L"FileDescription"), u"Tarnivel összes költeménye"_s);
    QCOMPARE(text(L"ProductVersion"), u"1.0.0.0"_s);
    QCOMPARE(text(L"OriginalFilename"), u"Tarnivel.exe"_s);
}

void ResourcesTest::manifest_data()
{
    QTest::addColumn<QString>("setting");
    QTest::newRow("per-monitor DPI, second version") << u">PerMonitorV2</dpiAwareness>"_s;
    QTest::newRow("per-monitor DPI where the above is unknown") << u">true/pm</dpiAware>"_s;
    QTest::newRow("long paths") << u">true</longPathAware>"_s;
    QTest::newRow("common controls 6")
        << u"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""_s;
    QTest::newRow("no elevation") << u"level=\"asInvoker\""_s;
}

// The manifest the system reads as the process starts.
void ResourcesTest::manifest()
{
    QFETCH(QString, setting);
    Module module;
    module.handle = ::LoadLibraryExW(native(program).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    QVERIFY(module.handle);
    const QString text =
        QString::fromUtf8(resource(module.handle, MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1)));
    QVERIFY2(text.simplified().contains(setting), qPrintable(text));
}

// Every size the desktop asks for, from the title bar's to the largest view's.
void ResourcesTest::iconSizes()
{
    Module module;
    module.handle = ::LoadLibraryExW(native(program).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    QVERIFY(module.handle);
    const QByteArray group = resource(module.handle, MAKEINTRESOURCEW(14), MAKEINTRESOURCEW(1));
    QVERIFY(group.size() >= 6);
    // The group: reserved, type 1, count; then 14 bytes per image, width and height first,
    // where 0 stands for 256.
    const int count = quint8(group[4]) | (quint8(group[5]) << 8);
    QCOMPARE(group.size(), 6 + 14 * count);
    QList<int> sizes;
    for (int i = 0; i < count; ++i) {
        const int width = quint8(group[6 + 14 * i]);
        QCOMPARE(quint8(group[6 + 14 * i + 1]), quint8(width));
        sizes.append(width == 0 ? 256 : width);
    }
    QCOMPARE(sizes, (QList<int>{16, 32, 48, 64, 128, 256}));
}

void ResourcesTest::librariesBeside_data()
{
    QTest::addColumn<QString>("file");
    for (const char *file : {"Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll", "libstdc++-6.dll",
                             "libgcc_s_seh-1.dll", "libwinpthread-1.dll", "platforms/qwindows.dll",
                             "styles/qwindowsvistastyle.dll", "qt.conf"})
        QTest::newRow(file) << QString::fromLatin1(file);
}

// A library the program needs, loaded from its folder as the system would load it.
void ResourcesTest::librariesBeside()
{
    QFETCH(QString, file);
    const QString path = QFileInfo(program).dir().filePath(file);
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
    if (!file.endsWith(u".dll"_s))
        return;
    // What a library needs is found in its own folder, the program's and the system's.
    const DLL_DIRECTORY_COOKIE folder =
        ::AddDllDirectory(native(QFileInfo(program).absolutePath()).c_str());
    Module module;
    module.handle =
        ::LoadLibraryExW(native(path).c_str(), nullptr,
                         LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_USER_DIRS |
                             LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (folder)
        ::RemoveDllDirectory(folder);
    QVERIFY2(module.handle, qPrintable(u"error "_s + QString::number(::GetLastError())));
}

QTEST_GUILESS_MAIN(ResourcesTest)
#include "resources_test.moc"
