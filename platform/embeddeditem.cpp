#include "embeddeditem.h"

#include <QDirIterator>
#include <QResource>

namespace platform {

namespace {
// Items that stand for the program's own resources live under this prefix.
constexpr auto itemFolder = ":/rcdata";
} // namespace

std::optional<QByteArrayView> embeddedItem(const QString &name)
{
    QDirIterator it(QString::fromLatin1(itemFolder), QDir::Files);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QResource resource(it.filePath());
        if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
            return std::nullopt;
        return QByteArrayView(reinterpret_cast<const char *>(resource.data()), resource.size());
    }
    return std::nullopt;
}

} // namespace platform
