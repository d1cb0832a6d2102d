#pragma once

#include <QTest>

// For a test that cannot check what it is for, because something the test script installs
// (a tool, a font file) is missing: it skips on a developer's machine and fails under CI,
// where a skip would let the run pass without the check.
#define CANNOT_CHECK(reason)                                                                       \
    do {                                                                                           \
        if (qEnvironmentVariableIsSet("CI"))                                                       \
            QFAIL(reason);                                                                         \
        QSKIP(reason);                                                                             \
    } while (false)
