#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace sorvane::testsupport {

// Answers the next modal window that the code under test opens. The action runs on the modal
// widget once it is shown; whatever happens inside it (a failed check included), the window is
// closed afterwards, so a test never hangs on a modal left open. Call before the code that
// opens the window. timeoutMs bounds the wait for the modal to appear.
void whenModal(std::function<void(QWidget *modal)> action, int timeoutMs = 5000);

/// Whether the last action queued by whenModal found its window and ran.
bool modalAnswered();

/// The child of `root` with this objectName, of type T, or nullptr.
template <typename T> T *child(QWidget *root, const QString &name);

} // namespace sorvane::testsupport

#include <QWidget>

template <typename T> T *sorvane::testsupport::child(QWidget *root, const QString &name)
{
    return root ? root->findChild<T *>(name) : nullptr;
}
