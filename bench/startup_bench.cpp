// Start-up to a visible main window, the program beside the floor program, each started as
// a process of its own in a fresh folder on the X display of DISPLAY (bench/run.sh starts
// Xvfb with openbox). A window counts as visible once it is mapped and painted; the moment
// it was mapped is reported beside it.

#include "benchdata.h"
#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <optional>
#include <set>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class XWatch
{
public:
    XWatch() : m_display(XOpenDisplay(nullptr))
    {
        if (m_display) {
            m_root = DefaultRootWindow(m_display);
            m_pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
            XSelectInput(m_display, m_root, SubstructureNotifyMask);
            XSync(m_display, True);
        }
    }
    ~XWatch()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    XWatch(const XWatch &) = delete;
    XWatch &operator=(const XWatch &) = delete;

    bool isOpen() const { return m_display != nullptr; }

    // Waits until a window of the process is viewable, then until it has been painted; the
    // moments of both, or nothing on timeout.
    struct Shown
    {
        Clock::time_point mapped;
        Clock::time_point painted;
    };
    std::optional<Shown> waitForWindow(pid_t pid, int timeoutMs)
    {
        std::set<Window> created;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        Window shown = 0;
        Shown moments;
        while (Clock::now() < deadline) {
            bool news = false;
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                news = true;
                if (event.type == CreateNotify) {
                    const Window window = event.xcreatewindow.window;
                    XSelectInput(m_display, window, StructureNotifyMask | PropertyChangeMask);
                    created.insert(window);
                }
            }
            // Until the window is mapped only events are waited for: questions to the server
            // while the programs start would slow them down.
            if (!shown && news) {
                for (Window window : created) {
                    if (ownedBy(window, pid) && viewable(window)) {
                        shown = window;
                        moments.mapped = Clock::now();
                        break;
                    }
                }
            }
            if (shown && painted(shown)) {
                moments.painted = Clock::now();
                return moments;
            }
            pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
            ::poll(&connection, 1, shown ? 2 : 50);
        }
        return std::nullopt;
    }

    void drain()
    {
        XSync(m_display, True);
    }

private:
    bool ownedBy(Window window, pid_t pid)
    {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        const int rc = XGetWindowProperty(m_display, window, m_pidAtom, 0, 1, False, XA_CARDINAL,
                                          &type, &format, &items, &after, &data);
        const bool owned = rc == Success && data && items == 1 && format == 32
                           && pid_t(*reinterpret_cast<unsigned long *>(data)) == pid;
        if (data)
            XFree(data);
        return owned;
    }

    // The programs' windows have no background of their own, so until the program paints,
    // the black root shows through (bench/run.sh starts Xvfb with -br). A line across the
    // middle in at least three colours has been painted.
    bool painted(Window window)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes) || attributes.width < 2)
            return false;
        XImage *line = XGetImage(m_display, window, 0, attributes.height / 2,
                                 unsigned(attributes.width), 1, AllPlanes, ZPixmap);
        if (!line)
            return false;
        std::set<unsigned long> colours;
        for (int x = 0; x < attributes.width && colours.size() < 3; ++x)
            colours.insert(XGetPixel(line, x, 0));
        XDestroyImage(line);
        return colours.size() >= 3;
    }

    bool viewable(Window window)
    {
        XWindowAttributes attributes;
        return XGetWindowAttributes(m_display, window, &attributes)
               && attributes.map_state == IsViewable;
    }

    ::Display *m_display;
    Window m_root = 0;
    Atom m_pidAtom = None;
};

int ignoreXErrors(::Display *, XErrorEvent *)
{
    return 0; // windows of an ended process vanish between the events and the questions
}

void startUp(benchmark::State &state, const char *program, const char *option = nullptr)
{
    XSetErrorHandler(ignoreXErrors);
    XWatch display;
    if (!display.isOpen()) {
        state.SkipWithError("no X display (DISPLAY)");
        return;
    }
    std::vector<double> mappedMs;
    for (auto _ : state) {
        const bench::ScratchDir dir;
        const std::string folder = dir.path().toStdString();
        const auto start = Clock::now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(folder.c_str()) != 0)
                ::_exit(127);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
            ::execl(program, program, option, static_cast<char *>(nullptr));
            ::_exit(127);
        }
        const std::optional<XWatch::Shown> shown =
            pid > 0 ? display.waitForWindow(pid, 20000) : std::nullopt;
        if (shown) {
            state.SetIterationTime(std::chrono::duration<double>(shown->painted - start).count());
            mappedMs.push_back(
                std::chrono::duration<double, std::milli>(shown->mapped - start).count());
        }
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        display.drain();
        if (!shown) {
            state.SkipWithError("no painted window within 20 s");
            break;
        }
    }
    if (!mappedMs.empty()) {
        std::sort(mappedMs.begin(), mappedMs.end());
        state.counters["mapped_ms"] = mappedMs[mappedMs.size() / 2];
    }
}

} // namespace

int main(int argc, char **argv)
{
    const auto add = [](const char *name, const char *program, const char *option) {
        benchmark::RegisterBenchmark(name, [program, option](benchmark::State &s) {
            startUp(s, program, option);
        })->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
    };
    add("StartUp/ours", PROGRAM_PATH, nullptr);
    add("StartUp/floor", FLOOR_PATH, nullptr);
    add("StartUp/floor_with_work", FLOOR_PATH, "--with-startup-work");
    bench::addGoal({"Start-up to a visible (mapped and painted) main window under Xvfb vs floor",
                    "StartUp/ours", "StartUp/floor", {}, 1.15, {}});
    bench::addGoal({"Start-up to the main window mapped (not yet painted) vs floor", "StartUp/ours",
                    "StartUp/floor", "mapped_ms", {}, {}});
    bench::addGoal({"Start-up vs floor doing the program's other start-up work by hand",
                    "StartUp/ours", "StartUp/floor_with_work", {}, 1.15, {}});
    bench::addGoal({"Floor with that work vs bare floor (the work's own cost)",
                    "StartUp/floor_with_work", "StartUp/floor", {}, {}, {}});
    return bench::runBenchmarks(argc, argv);
}
