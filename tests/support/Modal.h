#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <source_location>

class QWidget;

namespace sorvane::testsupport {

/// How long a window is waited for: long enough for a loaded machine, far below the test's
/// own time-out.
inline constexpr int kModalWaitMs = 20000;

// Answers the next modal window that the code under test opens, for as long as it lives. The
// action runs on the window once it is shown; whatever happens inside it (a failed check
// included), the window is closed afterwards, so a test never hangs on a window left open.
// A window that has not come within timeoutMs fails the test, at the latest when the answer
// goes out of scope; one that comes later is closed unanswered. Make it before the code that
// opens the window, and keep it in a variable until that code has run.
class ModalAnswer
{
public:
    enum class Expect
    {
        Window,  // the window must come: the test fails otherwise
        Optional // whatever comes is closed; nothing coming is no failure
    };

    ModalAnswer(std::function<void(QWidget *modal)> action, int timeoutMs, Expect expect,
                std::source_location where);
    ~ModalAnswer();
    ModalAnswer(const ModalAnswer &) = delete;
    ModalAnswer &operator=(const ModalAnswer &) = delete;

    /// Whether the window came and the action ran on it.
    bool answered() const { return m_answered; }
    /// Whether the action itself closed the window (else the answer did).
    bool closedByAction() const { return m_closedByAction; }
    /// The window's title when it came.
    QString title() const { return m_title; }

private:
    void poll();

    std::function<void(QWidget *)> m_action;
    QPointer<QWidget> m_before; // a modal already open when the answer was made: not the one
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_timeoutMs;
    Expect m_expect;
    std::source_location m_where; // the test's line, for the failure
    bool m_answered = false;
    bool m_closedByAction = false;
    bool m_running = false;
    bool m_failed = false;
    QString m_title;
};

[[nodiscard]] ModalAnswer whenModal(std::function<void(QWidget *modal)> action, int timeoutMs = kModalWaitMs,
                                    std::source_location where = std::source_location::current());

/// Closes the next modal window if one comes while it lives; none coming is no failure.
[[nodiscard]] ModalAnswer closeAnyModal(std::source_location where = std::source_location::current());

/// The child of `root` with this objectName, of type T, or nullptr.
template <typename T> T *child(QWidget *root, const QString &name);

} // namespace sorvane::testsupport

#include <QWidget>

template <typename T> T *sorvane::testsupport::child(QWidget *root, const QString &name)
{
    return root ? root->findChild<T *>(name) : nullptr;
}
