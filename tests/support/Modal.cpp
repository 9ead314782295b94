#include "Modal.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace sorvane::testsupport {

namespace {

bool g_answered = false;

void closeModal(QWidget *modal)
{
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

} // namespace

void whenModal(std::function<void(QWidget *modal)> action, int timeoutMs)
{
    g_answered = false;
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll, timer, action = std::move(action), timeoutMs]() mutable {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            if (timer->elapsed() < timeoutMs)
                QTimer::singleShot(5, [poll] { (*poll)(); });
            else
                *poll = nullptr; // give up; break the self-reference
            return;
        }
        QPointer<QWidget> guard(modal);
        // QTest's checks return early from the action on failure; closing comes after either way.
        action(modal);
        g_answered = true;
        if (guard && guard == QApplication::activeModalWidget() && guard->isVisible())
            closeModal(guard);
        *poll = nullptr;
    };
    QTimer::singleShot(0, [poll] { (*poll)(); });
}

bool modalAnswered()
{
    return g_answered;
}

} // namespace sorvane::testsupport
