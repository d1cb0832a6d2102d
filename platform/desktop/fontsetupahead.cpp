#include "fontsetupahead.h"

#ifdef TARNIVEL_WITH_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace platform {

FontSetupAhead::FontSetupAhead()
{
#ifdef TARNIVEL_WITH_FONTCONFIG
    // The configuration read here becomes the process's current one, which the toolkit uses.
    m_reader = std::thread([] { FcInit(); });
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
