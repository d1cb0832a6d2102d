#include "currentdirectory.h"

#include <QDir>

namespace testsupport {

CurrentDirectory::CurrentDirectory(const QString &path) : m_previous(QDir::currentPath())
{
    m_entered = QDir::setCurrent(path);
}

CurrentDirectory::~CurrentDirectory()
{
    QDir::setCurrent(m_previous);
}

} // namespace testsupport
