#include "Modal.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace sorvane::testsupport {

namespace {

void closeModal(QWidget *modal)
{
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

} // namespace

ModalAnswer::ModalAnswer(std::function<void(QWidget *modal)> action, int timeoutMs, Expect expect,
                         std::source_location where)
    : m_action(std::move(action)), m_before(QApplication::activeModalWidget()), m_timeoutMs(timeoutMs),
      m_expect(expect), m_where(where)
{
    m_clock.start();
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start(5);
}

ModalAnswer::~ModalAnswer()
{
    // The window may still be on its way: wait out the rest of the time, unless the test has
    // already failed (it may have returned before the code that opens the window).
    if (m_expect == Expect::Window && !m_answered && !m_failed && !QTest::currentTestFailed()) {
        const bool came = QTest::qWaitFor([this] { return m_answered || m_failed; },
                                          std::max(0, m_timeoutMs - int(m_clock.elapsed())) + 20);
        if (!came && !m_failed) {
            m_failed = true;
            QTest::qFail("the modal window never came", m_where.file_name(), int(m_where.line()));
        }
    }
    m_timer.stop();
}

void ModalAnswer::poll()
{
    if (m_running)
        return; // the action is running an event loop of its own
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && modal != m_before) {
        m_timer.stop(); // one window per answer: a second answer may be waiting for the next
        if (m_failed) {
            closeModal(modal); // came too late: closed unanswered, so nothing hangs
            return;
        }
        m_running = true;
        m_title = modal->windowTitle();
        QPointer<QWidget> guard(modal);
        // QTest's checks return early from the action on failure; closing comes after either way.
        if (m_action)
            m_action(modal);
        m_answered = true;
        m_closedByAction = !guard || !guard->isVisible();
        if (guard && guard->isVisible())
            closeModal(guard);
        m_running = false;
        return;
    }
    if (m_expect == Expect::Window && !m_failed && m_clock.elapsed() > m_timeoutMs) {
        // Failed now, not only when the answer goes: the test may be waiting on the window.
        m_failed = true;
        QTest::qFail("the modal window never came", m_where.file_name(), int(m_where.line()));
    }
}

ModalAnswer whenModal(std::function<void(QWidget *modal)> action, int timeoutMs, std::source_location where)
{
    return ModalAnswer(std::move(action), timeoutMs, ModalAnswer::Expect::Window, where);
}

ModalAnswer closeAnyModal(std::source_location where)
{
    return ModalAnswer({}, 0, ModalAnswer::Expect::Optional, where);
}

} // namespace sorvane::testsupport
