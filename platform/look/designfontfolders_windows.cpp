#include "designfontfolders.h"

#include <QGuiApplication>
#include <QString>

#include <windows.h>

// Under Wine the system's Tahoma is Wine's own face, bold in its small bitmaps only, and on
// Debian's Wine it is not even installed: that Wine looks for the faces of fonts-wine under
// its data folder followed by "/../fonts", a name its own path layer cannot resolve, so any
// "Tahoma" comes out in a fallback face. The program then loads those faces from fonts-wine's
// folders itself, through Wine's drive for the host's files, as it does on Linux.

namespace platform {

namespace {

using DosFileName = WCHAR *(CDECL *)(const char *);

// Wine's own calls, looked up at run time: a Windows system has neither.
DosFileName wineDosFileName()
{
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    const HMODULE kernel32 = ::GetModuleHandleW(L"kernel32.dll");
    if (!ntdll || !kernel32 || !::GetProcAddress(ntdll, "wine_get_version"))
        return nullptr;
    return reinterpret_cast<DosFileName>(
        reinterpret_cast<void *>(::GetProcAddress(kernel32, "wine_get_dos_file_name")));
}

} // namespace

QStringList designFontFolders()
{
    const DosFileName dosFileName = wineDosFileName();
    if (!dosFileName)
        return {};
    QStringList folders;
    for (const char *folder : {"/usr/share/wine/fonts", "/usr/share/fonts/truetype/wine"}) {
        if (WCHAR *name = dosFileName(folder)) {
            folders.append(QString::fromWCharArray(name));
            ::HeapFree(::GetProcessHeap(), 0, name);
        }
    }
    return folders;
}

// GDI, the windows platform's engine, draws a face not marked bold as it is; Qt's own
// platforms without a system (offscreen, minimal) draw with Qt's FreeType engine.
bool engineThickensBold()
{
    return QGuiApplication::platformName() != QLatin1String("windows");
}

// "N": not inherited, the Windows C library's counterpart of close-on-exec.
const char fontFileMode[] = "rbN";

} // namespace platform
