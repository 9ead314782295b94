#pragma once

namespace sorvane::widgets {

/// Registers the program's compiled-in resources (icons, texts, the help document). Resources
/// in a static library are not registered by themselves; the program does it at start-up and
/// every reader of ":/" calls this first, so a test needs nothing more. Idempotent.
void registerResources();

} // namespace sorvane::widgets
