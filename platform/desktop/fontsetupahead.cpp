#include "fontsetupahead.h"

#ifdef TARNIVEL_WITH_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <system_error>

namespace platform {

FontSetupAhead::FontSetupAhead()
{
#ifdef TARNIVEL_WITH_FONTCONFIG
    // The configuration read here becomes the process's current one, which the toolkit uses.
    // Where no thread can be had, it is read here and now.
    try {
        m_reader = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        FcInit();
    }
#endif
}

FontSetupAhead::~FontSetupAhead()
{
    finish();
}

void FontSetupAhead::finish()
{
    if (m_reader.joinable())
        m_reader.join();
}

} // namespace platform
