#pragma once

#include <QIcon>
#include <QImage>

#include <span>

// The program's icon: a bee with a yellow, black-striped body, light-blue wings and two
// curled antennae, drawn at any size on a transparent ground.
QImage beeImage(int size);

// The sizes the desktop asks for.
inline constexpr int beeIconSizes[] = {16, 32, 48, 64, 128, 256};

// The sizes title bars and taskbars show, and the rest.
inline constexpr int beeTitleBarSizes[] = {16, 32, 48, 64};
inline constexpr int beeLargeSizes[] = {128, 256};

// The icon in the given sizes, by default all six.
QIcon beeIcon(std::span<const int> sizes = beeIconSizes);

// Adds the bee in the given sizes to an icon.
void addBeeSizes(QIcon &icon, std::span<const int> sizes);
