// Qt headers used by most tests of windows, compiled once per build.
#include "PrecompiledWidgets.h"

#include <QtTest>
