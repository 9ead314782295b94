#pragma once

#include "MainFixture.h"

#include <QStringList>
#include <QWidget>

#include <memory>

namespace sorvane::testsupport {

/// The names of every window of the program a user can open, for tests that go through them all.
QStringList everyWindow();

/// A new window of that name over the fixture's main window (not shown); null for "main", which is
/// the fixture's own. "capture full screen" is the capture window with full screen chosen.
std::unique_ptr<QWidget> makeWindow(const QString &name, MainFixture &f);

} // namespace sorvane::testsupport
