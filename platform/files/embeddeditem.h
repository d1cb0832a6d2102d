#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace platform {

// Finds an item compiled into the program by its name, without regard to letter case,
// and yields a view of all its bytes (the item stays mapped for the program's lifetime).
// Yields nothing when no item of that name exists.
std::optional<QByteArrayView> embeddedItem(const QString &name);

} // namespace platform
