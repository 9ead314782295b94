// Qt headers used by most tests of pure rules, compiled once per build.
#include "PrecompiledCore.h"

#include <QtTest>
