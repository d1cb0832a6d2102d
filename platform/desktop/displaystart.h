#pragma once

namespace platform {

// Watches over the start of the windowing system, from before the application object is
// built until finished(). No display to connect to at all, or one that cannot be used (a
// server that is not there, a platform plugin that is missing), ends the process with a line
// on stderr and status 2, instead of the toolkit's abort. Messages of a start that works are
// passed on at finished(). On a Wayland desktop that also offers X, X is preferred, since only
// there can a window place itself in the middle of the screen; Wayland is the fallback.
// A start that lacks memory or threads (tight limits) ends with a line and status 1 instead of
// an abort or a wait that never ends: finished() has the toolkit's painting threads started
// and kept, and from then on a thread the toolkit cannot start, or an exception nothing
// catches, ends the program the same way.
class DisplayStart
{
public:
    DisplayStart();
    ~DisplayStart();
    DisplayStart(const DisplayStart &) = delete;
    DisplayStart &operator=(const DisplayStart &) = delete;

    void finished();

private:
    bool m_choseBackend = false;
    bool m_watching = true;
};

} // namespace platform
