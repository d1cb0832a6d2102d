#pragma once

#include <QIcon>
#include <QImage>

#include <span>

// The program's icon: a bee with a yellow, black-striped body, light-blue wings and two
// curled antennae, drawn at any size on a transparent ground.
QImage beeImage(int size);

// The sizes the desktop asks for.
inline constexpr int beeIconSizes[] = {16, 32, 48, 64, 128, 256};

// The sizes title bars and taskbars show.
inline constexpr int beeTitleBarSizes[] = {16, 32, 48, 64};

// The icon in the given sizes, by default all six. Each image is drawn when it is asked for, at
// the size in device pixels of the screen it is for: on a screen at 150 % the 16 px image is a
// bee drawn at 24 px.
QIcon beeIcon(std::span<const int> sizes = beeIconSizes);
