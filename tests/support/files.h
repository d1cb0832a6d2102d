#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// A whole file's bytes (empty when it cannot be read), and a file written whole.
QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace testsupport
