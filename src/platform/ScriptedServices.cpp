/*
 * Stands in for the desktop in tests by recording each request in a public list, then answering
 * from queues in first-in, first-out order. It installs itself as the services on construction and
 * clears them on destruction, so it must outlive the code under test.
 */
#include "platform/ScriptedServices.h"

#include <QCoreApplication>

namespace sorvane::platform {

ScriptedServices::ScriptedServices()
{
    setServices(this);
}

ScriptedServices::~ScriptedServices()
{
    setServices(nullptr);
}

Button ScriptedServices::messageBox(QWidget *owner, const QString &text, const QString &title, Icon icon,
                                    Buttons buttons, int defaultButton)
{
    boxes.append({owner, text, title, icon, buttons, defaultButton});
    // A queued answer is returned as it is, without checking that the box offers that button.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    switch (buttons) {
    case Buttons::Ok:
        return Button::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoOrLater:
        return defaultButton == 1 ? Button::No : Button::Yes;
    case Buttons::YesNoCancel:
    case Buttons::YesNoCancelAppend:
        return defaultButton == 1 ? Button::No : (defaultButton == 2 ? Button::Cancel : Button::Yes);
    }
    return Button::Ok;
}

std::optional<QString> ScriptedServices::nextFileAnswer(QString *filter)
{
    if (m_fileAnswers.isEmpty())
        return std::nullopt;
    // Both queues are filled together and must be emptied together: an open dialog also uses up
    // its filter, or the next save would receive it.
    const QString chosen = m_filterAnswers.takeFirst();
    if (filter)
        *filter = chosen;
    return m_fileAnswers.takeFirst();
}

std::optional<QString> ScriptedServices::openFileDialog(QWidget *owner, const FileDialogRequest &request)
{
    fileDialogs.append({owner, false, request});
    return nextFileAnswer();
}

std::optional<QString> ScriptedServices::saveFileDialog(QWidget *owner, const FileDialogRequest &request,
                                                        QString *chosenFilter)
{
    fileDialogs.append({owner, true, request});
    QString filter;
    const std::optional<QString> path = nextFileAnswer(&filter);
    // Filled even for a cancelled dialog. With "A (*.a);;B (*.b)" and no scripted filter, it is "A
    // (*.a)".
    if (chosenFilter)
        *chosenFilter = filter.isEmpty() ? request.filter.section(QStringLiteral(";;"), 0, 0) : filter;
    return path;
}

void ScriptedServices::shellOpen(QWidget *, const QString &verb, const QString &target)
{
    opens.append({verb, target});
}

void ScriptedServices::responsiveWait(int passes, int ms)
{
    // Recorded and pending events handled before onWait runs, so the hook sees this wait in the
    // list.
    waits.append({passes, ms});
    QCoreApplication::processEvents();
    if (onWait)
        onWait(passes, ms);
}

} // namespace sorvane::platform
