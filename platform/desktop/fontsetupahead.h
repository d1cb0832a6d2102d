#pragma once

#include <thread>

namespace platform {

// Reads the system's font configuration and font caches on a thread of its own, started
// before the application object is built: that object spends a similar while connecting to
// the display, and the toolkit would otherwise read the configuration afterwards, on the
// user-interface thread, as the first font is asked for. Only where the toolkit finds its
// fonts through fontconfig; elsewhere this does nothing.
// For bench/: startup_bench's start-up to a visible main window vs floor.
class FontSetupAhead
{
public:
    FontSetupAhead();
    ~FontSetupAhead();
    FontSetupAhead(const FontSetupAhead &) = delete;
    FontSetupAhead &operator=(const FontSetupAhead &) = delete;

    // Waits for the reading to end; to be called before the first font is asked for.
    void finish();

private:
    std::thread m_reader;
};

} // namespace platform
