#pragma once

#include <functional>

namespace platform {

// A moment in the life of this process's descriptors, to tell afterwards which file a
// library opened in between without looking into the library.
class OpenDescriptors
{
public:
    static OpenDescriptors now();

    // Whether a descriptor open now, and opened since this moment as far as can be told,
    // passes test. The number that the next open was to get is tried first, and usually is
    // the one; only when it fails are all the open descriptors asked. That first number may
    // not be open at all, so test must answer false for a closed descriptor.
    bool anyOpenedSince(const std::function<bool(int fd)> &test) const;

private:
    int m_next = -1;
};

} // namespace platform
