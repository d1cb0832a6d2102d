#pragma once

#include <QIcon>
#include <QImage>

// The program's icon: a bee with a yellow, black-striped body, light-blue wings and two
// curled antennae, drawn at any size on a transparent ground.
QImage beeImage(int size);

// The icon in the sizes the desktop asks for: 16, 32, 48, 64, 128 and 256 pixels.
QIcon beeIcon();

inline constexpr int beeIconSizes[] = {16, 32, 48, 64, 128, 256};
