#pragma once

#include <QIcon>

// The viewer's button pictures, each a 32 x 16 strip of an enabled and a disabled image.
namespace viewerpictures {

// A small upright photograph: cyan sky over yellow ground with a walking figure.
QIcon photograph();
// A round loudspeaker with red sound lines to its right.
QIcon loudspeaker();

// The navigator's arrows.
QIcon firstRecord();
QIcon priorRecord();
QIcon nextRecord();
QIcon lastRecord();

} // namespace viewerpictures
