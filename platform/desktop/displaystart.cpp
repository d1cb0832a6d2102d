#include "displaystart.h"

#include <QByteArray>
#include <QList>
#include <QSemaphore>
#include <QString>
#include <QThreadPool>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> heldMessages;

[[noreturn]] void endStart(const char *line, int status)
{
    std::fputs(line, stderr);
    ::_exit(status);
}

[[noreturn]] void outOfMemory()
{
    endStart("Tarnivel: nincs elég memória a program futásához (out of memory).\n", 1);
}

[[noreturn]] void noThread()
{
    endStart("Tarnivel: a program nem indíthat új szálat (no thread could be started).\n", 1);
}

// Whether the address space the start still needs (measured: about what the program holds
// once its window is up) can be had. A start that fails for want of memory also makes the
// toolkit report a platform it cannot load, as if there were no display; this tells the two
// apart. Some of the toolkit's allocations go unchecked, so a start is not begun without it.
bool memoryShort(size_t probe = size_t(480) * 1024 * 1024)
{
    void *space = ::mmap(nullptr, probe, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (space == MAP_FAILED)
        return true;
    ::munmap(space, probe);
    return false;
}

// The toolkit's only word that a thread of its own did not start: the one reading the
// display's events, or the one of the session bus, which the accessibility bridge then waits
// for. Either wait would never end.
bool isThreadRefused(const QString &text)
{
    return text.startsWith(QLatin1String("QThread::start: Thread creation error"));
}

void watchStart(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        if (memoryShort(size_t(64) * 1024 * 1024))
            outOfMemory();
        endStart("Tarnivel: nem található használható grafikus képernyő (no usable display).\n", 2);
    }
    if (isThreadRefused(text))
        noThread();
    heldMessages.append({type, QByteArray(context.category), text});
}

void watchRun(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    previousHandler(type, context, text);
    if (isThreadRefused(text))
        noThread();
}

// An exception that nothing catches (memory or a thread refused deep in the toolkit) ends the
// program with a line and status 1 instead of an abort.
[[noreturn]] void uncaught()
{
    try {
        if (const std::exception_ptr error = std::current_exception())
            std::rethrow_exception(error);
    } catch (const std::bad_alloc &) {
        outOfMemory();
    } catch (const std::system_error &error) {
        if (error.code() == std::errc::resource_unavailable_try_again)
            noThread();
    } catch (...) {
    }
    endStart("Tarnivel: váratlan hiba (unexpected error).\n", 1);
}

// The toolkit's painting splits a large fill over its pool's threads and waits for every
// part; a part whose thread could not be started is never done, and the wait never ends. So
// the pool starts its few threads now, and keeps them for the whole run, or the start ends.
void holdPaintingThreads()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    const int count = std::clamp(QThread::idealThreadCount(), 1, 4);
    pool->setMaxThreadCount(count);
    pool->setExpiryTimeout(-1);
    QSemaphore started;
    QSemaphore release;
    QSemaphore ended;
    for (int i = 0; i < count; ++i) {
        pool->start([&] {
            started.release();
            release.acquire();
            ended.release();
        });
    }
    if (!started.tryAcquire(count, 10'000))
        noThread();
    release.release(count);
    // Not the pool's waitForDone(), which would end its threads.
    ended.acquire(count);
    // And one more, as the session bus's will be wanted in a moment.
    try {
        std::thread([] {}).join();
    } catch (const std::system_error &) {
        noThread();
    }
}

// The toolkit's event loop ends the process with a trap where it cannot get the few
// descriptors it wakes itself with; so as many as the start needs are asked for first.
bool descriptorsToBeHad()
{
    constexpr int needed = 16;
    int held[needed];
    int got = 0;
    while (got < needed && (held[got] = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) >= 0)
        ++got;
    for (int i = 0; i < got; ++i)
        ::close(held[i]);
    return got == needed;
}

bool isSet(const char *name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

} // namespace

DisplayStart::DisplayStart()
{
    if (!isSet("QT_QPA_PLATFORM") && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        std::fputs("Tarnivel: nincs grafikus képernyő (a DISPLAY nincs beállítva).\n"
                   "Tarnivel: no graphical display (DISPLAY is not set).\n",
                   stderr);
        std::exit(2);
    }
    // A choice of the user's own stays as it is.
    if (!isSet("QT_QPA_PLATFORM") && isSet("WAYLAND_DISPLAY") && isSet("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
        m_choseBackend = true;
    }
    std::set_terminate(uncaught);
    if (memoryShort())
        outOfMemory();
    if (!descriptorsToBeHad())
        endStart("Tarnivel: a program nem nyithat meg elég fájlt (too few file descriptors).\n", 1);
    previousHandler = qInstallMessageHandler(watchStart);
}

DisplayStart::~DisplayStart()
{
    finished();
}

void DisplayStart::finished()
{
    if (!m_watching)
        return;
    m_watching = false;
    qInstallMessageHandler(watchRun);
    holdPaintingThreads();
    // Programs started from here later (a browser, a mail program) choose for themselves.
    if (m_choseBackend)
        qunsetenv("QT_QPA_PLATFORM");
    const QList<HeldMessage> messages = std::exchange(heldMessages, {});
    for (const HeldMessage &message : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

} // namespace platform
