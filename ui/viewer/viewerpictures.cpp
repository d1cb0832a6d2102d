#include "viewerpictures.h"

#include "platform/widgets/glyphstrip.h"

namespace viewerpictures {

namespace {

// One row of pixels to a line. Olive (o) is transparent; see platform/glyphstrip.h for the
// other letters.
// clang-format off

// Enabled: the photograph, 12 x 16, centred. Disabled: its edge and the figure embossed.
const char *const photographRows[16] = {
    "ookkkkkkkkkkkkooooddddddddddddoo",
    "ookcccccccccckoooodwwwwwwwwwwdwo",
    "ookcccckkcccckoooodwoooddoooodwo",
    "ookcccckkcccckoooodwoooddwooodwo",
    "ookccckkkkccckoooodwooddddooodwo",
    "ookcckckkckcckoooodwododdwdoodwo",
    "ookcckckkcckckoooodwodwddwododwo",
    "ookcccckkcccckoooodwoowddwoowdwo",
    "ookcccckkcccckoooodwoooddwooodwo",
    "ookyyykyykyyykoooodwoodowdooodwo",
    "ookyykyyyykyykoooodwodowoodoodwo",
    "ookyykyyyykyykoooodwodwooodwodwo",
    "ookykkyyyykkykoooodwddwoooddodwo",
    "ookyyyyyyyyyykoooodwowwoooowwdwo",
    "ookyyyyyyyyyykoooodwooooooooodwo",
    "ookkkkkkkkkkkkooooddddddddddddwo",
};

// Enabled: black rim, light and dark grey body, red sound lines. Disabled: rim and lines
// embossed.
const char *const loudspeakerRows[16] = {
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooookkooooooorooooooddooooooodo",
    "oookkkkkkooooroooooddddddoooodow",
    "ooksssssskoooooooodowwwwwdoooowo",
    "okssssssddkoooooodowoooooodooooo",
    "oksssssdddkoooooodwooooooodwoooo",
    "kkssskkdddkkorrrddwooddoooddoddd",
    "kkssskkdddkkorrrddwooddwooddwddd",
    "okssddddddkoooooodwooowwoodwwoww",
    "oksdddddddkoooooodwooooooodwoooo",
    "ookddddddkoooooooodoooooodowoooo",
    "oookkkkkkooooroooooddddddowoodoo",
    "oooookkooooooorooooowddwwwoooodo",
    "oooooooooooooooooooooowwooooooow",
    "oooooooooooooooooooooooooooooooo",
};

// The navigator arrows: black while enabled, embossed grey and white while disabled.
const char *const firstRows[16] = {
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "ooookkooookoooooooooddoooodooooo",
    "ooookkoookkoooooooooddwooddwoooo",
    "ooookkookkkoooooooooddwodddwoooo",
    "ooookkokkkkoooooooooddwddddwoooo",
    "ooookkookkkoooooooooddwodddwoooo",
    "ooookkoookkoooooooooddwooddwoooo",
    "ooookkooookoooooooooddwooodwoooo",
    "ooooooooooooooooooooowwoooowoooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
};

const char *const priorRows[16] = {
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooookooooooooooooooodoooooo",
    "ooooooookkooooooooooooooddwooooo",
    "oooooookkkooooooooooooodddwooooo",
    "ooooookkkkooooooooooooddddwooooo",
    "oooooookkkooooooooooooodddwooooo",
    "ooooooookkooooooooooooooddwooooo",
    "oooooooookooooooooooooooodwooooo",
    "oooooooooooooooooooooooooowooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
};

const char *const nextRows[16] = {
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "ooooookooooooooooooooodooooooooo",
    "ooooookkooooooooooooooddoooooooo",
    "ooooookkkooooooooooooodddooooooo",
    "ooooookkkkooooooooooooddddoooooo",
    "ooooookkkooooooooooooodddwwooooo",
    "ooooookkooooooooooooooddwwoooooo",
    "ooooookooooooooooooooodwwooooooo",
    "ooooooooooooooooooooooowoooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
};

const char *const lastRows[16] = {
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooookooookkooooooooodooooddoooo",
    "oooookkoookkoooooooooddoooddwooo",
    "oooookkkookkooooooooodddooddwooo",
    "oooookkkkokkoooooooooddddoddwooo",
    "oooookkkookkooooooooodddwwddwooo",
    "oooookkoookkoooooooooddwwoddwooo",
    "oooookooookkooooooooodwwooddwooo",
    "oooooooooooooooooooooowoooowwooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
};

// clang-format on

} // namespace

QIcon photograph()
{
    return platform::glyphStripIcon(photographRows);
}

QIcon loudspeaker()
{
    return platform::glyphStripIcon(loudspeakerRows);
}

QIcon firstRecord()
{
    return platform::glyphStripIcon(firstRows);
}

QIcon priorRecord()
{
    return platform::glyphStripIcon(priorRows);
}

QIcon nextRecord()
{
    return platform::glyphStripIcon(nextRows);
}

QIcon lastRecord()
{
    return platform::glyphStripIcon(lastRows);
}

} // namespace viewerpictures
