#include "searchpagepictures.h"

#include "platform/widgets/glyphstrip.h"

namespace {

// clang-format off
// Black outline, yellow-and-white checker, a cyan stripe across the back of the hand and a
// black cuff; olive is the transparent background. The right half of each row is the same
// hand in dark grey and white, drawn while the button is disabled.
const char *const handLeft[16] = {
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
    "oooooookkkkkkkkooooooooddddddddo",
    "okkkkkkwywcckkkooddddddwwwdddddo",
    "kywywywywycckkkodwwwwwwwwwdddddo",
    "kwywywywywcckkkodwwwwwwwwwdddddo",
    "okkkkkwywycckkkoodddddwwwwdddddo",
    "oooookywywcckkkoooooodwwwwdddddo",
    "oooookkywycckkkooooooddwwwdddddo",
    "oooookywywcckkkoooooodwwwwdddddo",
    "oooookkywycckkkooooooddwwwdddddo",
    "ooooookwywcckkkooooooodwwwdddddo",
    "oooooookkkkkkkkooooooooddddddddo",
    "oooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooo",
};

// The same hand turned upwards: the stripe crosses the wrist, the cuff is at the bottom.
const char *const handUp[16] = {
    "oooooooookkooooooooooooooddooooo",
    "ooooooookywkoooooooooooodwwdoooo",
    "ooooooookwykoooooooooooodwwdoooo",
    "ooooooookywkoooooooooooodwwdoooo",
    "ooooooookwykoooooooooooodwwdoooo",
    "ooookkkkkywkoooooooodddddwwdoooo",
    "oookkwkwywykoooooooddwdwwwwdoooo",
    "ookywywywywykooooodwwwwwwwwwdooo",
    "ookwywywywywkooooodwwwwwwwwwdooo",
    "ookywywywywykooooodwwwwwwwwwdooo",
    "ookccccccccckooooodddddddddddooo",
    "ookccccccccckooooodddddddddddooo",
    "ookkkkkkkkkkkooooodddddddddddooo",
    "ookkkkkkkkkkkooooodddddddddddooo",
    "ookkkkkkkkkkkooooodddddddddddooo",
    "oooooooooooooooooooooooooooooooo",
};
// clang-format on

} // namespace

QIcon searchButtonPicture()
{
    return platform::glyphStripIcon(handLeft);
}

QIcon resetButtonPicture()
{
    return platform::glyphStripIcon(handUp);
}
