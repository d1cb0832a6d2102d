#pragma once

#include "store/anthology.h"

#include <QString>

// The one message that start-up shows when a step of opening the anthology fails.
QString startupMessage(store::OpenFailure failure);
