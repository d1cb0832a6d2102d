#include "embeddeditem.h"

#include <QResource>

namespace platform {

namespace {
// Items that stand for the program's own resources live under this prefix, each under its
// name in capitals, as a resource compiler keeps such names.
constexpr auto itemFolder = ":/rcdata/";
} // namespace

std::optional<QByteArrayView> embeddedItem(const QString &name)
{
    // A name that is empty or has a separator would name a folder or reach outside the items.
    if (name.isEmpty() || name.contains(u'/'))
        return std::nullopt;
    const QResource resource(QLatin1String(itemFolder) + name.toUpper());
    if (!resource.isValid() || resource.data() == nullptr ||
        resource.compressionAlgorithm() != QResource::NoCompression)
        return std::nullopt;
    return QByteArrayView(reinterpret_cast<const char *>(resource.data()), resource.size());
}

} // namespace platform
