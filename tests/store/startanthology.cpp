// Starts the anthology in the current directory as the program does, in a process of its
// own, so that a test can start it under a limit, an interposed library, another mount
// namespace or another user. Prints "open N" with the step's number and, where it opened,
// "copy ours" or "copy other" for what the working copy holds and "poems N"; then closes.
#include "store/anthology.h"

#include "platform/files/embeddeditem.h"

#include <QFile>

#include <cstdio>

int main()
{
    store::Anthology anthology;
    const store::OpenFailure failure = anthology.open();
    std::printf("open %d\n", int(failure));
    if (failure == store::OpenFailure::None) {
        QFile copy(store::Anthology::fileName());
        const std::optional<QByteArrayView> item =
            platform::embeddedItem(QStringLiteral("Resource_1"));
        const bool ours = copy.open(QIODevice::ReadOnly) && item && copy.readAll() == *item;
        std::printf("copy %s\npoems %lld\n", ours ? "ours" : "other",
                    static_cast<long long>(anthology.poems().poemCount()));
    }
    anthology.close();
    return 0;
}
