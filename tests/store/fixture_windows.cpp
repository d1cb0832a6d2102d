/*
 * Takes the same kind of tree snapshot through the Win32 API, with keys joined by '/' as on the
 * other platforms. The walk sorts entries by their attributes: links are resolved to a target,
 * directories are entered, and files are read and have their names counted. What cannot be opened
 * becomes a marker in the map rather than an error, so two snapshots can still be compared.
 */
#include "fixture.h"

#include <QFile>

#include <string>

#include <windows.h>

namespace storetest {

namespace {

// Opened with every kind of sharing, so that a file another program holds with sharing
// allowed can still be read; a file held without sharing is "<unreadable>".
QByteArray readNative(const std::wstring &path)
{
    const HANDLE file = ::CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<unreadable>";
    QByteArray bytes;
    char buffer[65536];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, qsizetype(got));
    ::CloseHandle(file);
    return bytes;
}

// Where a symbolic link or a junction leads, as the system resolves it.
QByteArray linkTarget(const std::wstring &path)
{
    // Without FILE_FLAG_OPEN_REPARSE_POINT the open follows the link, so the final path is that of
    // the target. FILE_FLAG_BACKUP_SEMANTICS is required to open a directory, which a junction's
    // target is. A dangling link fails here and yields "?".
    const HANDLE link = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (link == INVALID_HANDLE_VALUE)
        return "?";
    wchar_t target[4096];
    const DWORD length = ::GetFinalPathNameByHandleW(link, target, 4096, FILE_NAME_NORMALIZED);
    ::CloseHandle(link);
    // When the buffer is too small the call returns the size it needs instead of a length, so 4096
    // or more means that target was not filled.
    return length > 0 && length < 4096 ? QString::fromWCharArray(target, length).toUtf8() : "?";
}

QByteArray linkCount(const std::wstring &path)
{
    // Asking only for attributes does not conflict with another program's sharing mode, so names
    // are counted even for a file that readNative reports as "<unreadable>".
    const HANDLE file = ::CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    BY_HANDLE_FILE_INFORMATION info = {};
    const bool known = file != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(file, &info);
    if (file != INVALID_HANDLE_VALUE)
        ::CloseHandle(file);
    return known && info.nNumberOfLinks != 1
               ? "<" + QByteArray::number(qulonglong(info.nNumberOfLinks)) + " names>"
               : QByteArray();
}

void collectTree(const std::wstring &root, const QByteArray &relative, TreeContents &tree)
{
    // relative may contain '/', as in "a/b"; Win32 accepts it beside the backslashes.
    const std::wstring folder =
        relative.isEmpty() ? root : root + L"\\" + QFile::decodeName(relative).toStdWString();
    WIN32_FIND_DATAW entry = {};
    const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name(entry.cFileName);
        if (name == L"." || name == L"..")
            continue;
        const QByteArray encoded = QFile::encodeName(QString::fromStdWString(name));
        const QByteArray key = relative.isEmpty() ? encoded : relative + '/' + encoded;
        const std::wstring path = folder + L"\\" + name;
        const DWORD attributes = entry.dwFileAttributes;
        // This test comes first because a junction also carries the directory attribute, and
        // entering it could leave the tree or go round in a loop.
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            tree[key] = "-> " + linkTarget(path);
        } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            tree[key] = "<dir>";
            collectTree(root, key, tree);
        } else {
            tree[key] = readNative(path) + linkCount(path);
        }
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
}

} // namespace

TreeContents treeContents(const QByteArray &root)
{
    TreeContents tree;
    QString folder = QFile::decodeName(root);
    folder.replace(u'/', u'\\');
    collectTree(folder.toStdWString(), {}, tree);
    return tree;
}

} // namespace storetest
