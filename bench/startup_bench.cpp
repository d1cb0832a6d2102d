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
#include <optional>
#include <poll.h>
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

    void drain() { XSync(m_display, True); }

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
        const bool owned = rc == Success && data && items == 1 && format == 32 &&
                           pid_t(*reinterpret_cast<unsigned long *>(data)) == pid;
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
        return XGetWindowAttributes(m_display, window, &attributes) &&
               attributes.map_state == IsViewable;
    }

    ::Display *m_display;
    Window m_root = 0;
    Atom m_pidAtom = None;
};

int ignoreXErrors(::Display *, XErrorEvent *)
{
    return 0; // windows of an ended process vanish between the events and the questions
}

struct Launch
{
    const char *name;
    const char *program;
    const char *option;
};

// Starts the program in a fresh folder and waits for its main window; the moments are taken
// from just before the process is forked.
std::optional<XWatch::Shown> startOnce(XWatch &display, const Launch &launch,
                                       Clock::time_point &start)
{
    const bench::ScratchDir dir;
    const std::string folder = dir.path().toStdString();
    start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(127);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execl(launch.program, launch.program, launch.option, static_cast<char *>(nullptr));
        ::_exit(127);
    }
    const std::optional<XWatch::Shown> shown =
        pid > 0 ? display.waitForWindow(pid, 20000) : std::nullopt;
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    display.drain();
    return shown;
}

// Every iteration starts each program once, taking turns in a rotating order, so that all
// of them meet the machine in the same state.
void startUp(benchmark::State &state, const std::vector<Launch> &launches)
{
    XSetErrorHandler(ignoreXErrors);
    XWatch display;
    if (!display.isOpen()) {
        state.SkipWithError("no X display (DISPLAY)");
        return;
    }
    std::vector<std::vector<double>> painted(launches.size());
    std::vector<std::vector<double>> mapped(launches.size());
    size_t turn = 0;
    for (auto _ : state) {
        double total = 0;
        for (size_t k = 0; k < launches.size(); ++k) {
            const size_t which = (turn + k) % launches.size();
            Clock::time_point start;
            const std::optional<XWatch::Shown> shown = startOnce(display, launches[which], start);
            if (!shown) {
                state.SkipWithError("no painted window within 20 s");
                return;
            }
            painted[which].push_back(
                std::chrono::duration<double, std::milli>(shown->painted - start).count());
            mapped[which].push_back(
                std::chrono::duration<double, std::milli>(shown->mapped - start).count());
            total += painted[which].back() / 1000;
        }
        ++turn;
        state.SetIterationTime(total);
    }
    for (size_t which = 0; which < launches.size(); ++which) {
        const std::string name = launches[which].name;
        state.counters[name + "_ms"] = bench::median(painted[which]);
        state.counters[name + "_mapped_ms"] = bench::median(mapped[which]);
    }
}

} // namespace

int main(int argc, char **argv)
{
    static const std::vector<Launch> launches = {
        {"ours", PROGRAM_PATH, nullptr},
        {"floor", FLOOR_PATH, nullptr},
        {"fonts", FLOOR_PATH, "--with=fonts"},
        {"icon", FLOOR_PATH, "--with=fonts,icon"},
        {"database", FLOOR_PATH, "--with=fonts,icon,database"},
        {"work", FLOOR_PATH, "--with=fonts,icon,database,pointer"},
    };
    benchmark::RegisterBenchmark("StartUp", [](benchmark::State &s) { startUp(s, launches); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(2);
    bench::addGoal({.label = "Start-up to a visible (mapped and painted) main window vs floor",
                    .benchmark = "StartUp",
                    .maxRatio = 1.15});
    bench::addGoal({.label = "Start-up to the main window mapped (not yet painted) vs floor",
                    .benchmark = "StartUp",
                    .ours = "ours_mapped_ms",
                    .floor = "floor_mapped_ms"});
    bench::addGoal({.label = "Start-up vs floor doing the program's other start-up work by hand",
                    .benchmark = "StartUp",
                    .floor = "work_ms",
                    .maxRatio = 1.15});
    bench::addGoal({.label = "Floor with that work vs bare floor (the work's own cost)",
                    .benchmark = "StartUp",
                    .ours = "work_ms"});
    // The work piece by piece, each step on top of the one before.
    const char *steps[][3] = {
        {"fonts", "floor", "Floor + design faces vs bare floor"},
        {"icon", "fonts", "... + bee icon vs the step before"},
        {"database", "icon", "... + working copy, connection, first batch, count vs before"},
        {"work", "database", "... + wait pointer (all the work) vs the step before"},
    };
    for (const auto &[step, before, label] : steps) {
        bench::addGoal({.label = label,
                        .benchmark = "StartUp",
                        .ours = std::string(step) + "_ms",
                        .floor = std::string(before) + "_ms"});
    }
    return bench::runBenchmarks(argc, argv);
}
