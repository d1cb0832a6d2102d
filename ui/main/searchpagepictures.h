#pragma once

#include <QIcon>

// The pictures of the search page's two buttons: a gloved hand pointing left (search) and
// pointing up (reset), each with its grey twin for the disabled state.
QIcon searchButtonPicture();
QIcon resetButtonPicture();
