#pragma once

#include <vector>

namespace platform {

// The descriptors this process had open at one moment. Comparing with a later moment tells
// which files a library opened in between, without looking into the library.
class OpenDescriptors
{
public:
    static OpenDescriptors now();

    // The descriptors open now that were not open at the moment this was taken.
    std::vector<int> openedSince() const;

private:
    std::vector<int> m_fds; // ascending
};

} // namespace platform
