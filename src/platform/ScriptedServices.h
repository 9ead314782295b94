#pragma once

#include "platform/QtServices.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace sorvane::platform {

// Test stand-in: message boxes are answered from a script and recorded; the clipboard and
// window lookup stay real. Shell opens are recorded instead of launching programs, and
// responsive waits are recorded and return at once.
class ScriptedServices : public QtServices
{
public:
    struct Box
    {
        QPointer<QWidget> owner;
        QString text;
        QString title;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        int defaultButton = 0;
    };
    struct Open
    {
        QString verb;
        QString target;
    };

    struct FileDialog
    {
        QPointer<QWidget> owner;
        bool save = false;
        FileDialogRequest request;
    };

    ScriptedServices();
    ~ScriptedServices() override;

    /// Queues the answer of the next box; without one, a box is answered with its default button.
    void answer(Button button) { m_answers.append(button); }

    /// Queues the answer of the next file dialog: a path, or none for a cancel, and for a save
    /// the filter chosen (empty: the first, as the dialog opens with it). Without one, a dialog
    /// is cancelled. The path is handed back as given: the real dialog's suffix rule is not
    /// played here.
    void answerFileDialog(std::optional<QString> path, const QString &filter = QString())
    {
        m_fileAnswers.append(path);
        m_filterAnswers.append(filter);
    }

    Button messageBox(QWidget *owner, const QString &text, const QString &title, Icon icon, Buttons buttons,
                      int defaultButton = 0) override;
    std::optional<QString> openFileDialog(QWidget *owner, const FileDialogRequest &request) override;
    std::optional<QString> saveFileDialog(QWidget *owner, const FileDialogRequest &request,
                                          QString *chosenFilter = nullptr) override;
    void shellOpen(QWidget *owner, const QString &verb, const QString &target) override;
    /// Records the wait, handles pending events once and runs onWait, without sleeping.
    void responsiveWait(int passes, int ms) override;

    QList<Box> boxes;
    QList<Open> opens;
    struct Wait
    {
        int passes = 0;
        int ms = 0;
    };
    QList<Wait> waits;
    /// Runs in place of each responsive wait, so a test acts while the code under test waits.
    std::function<void(int passes, int ms)> onWait;
    QList<FileDialog> fileDialogs;

private:
    std::optional<QString> nextFileAnswer(QString *filter = nullptr);

    QList<Button> m_answers;
    QList<std::optional<QString>> m_fileAnswers;
    QStringList m_filterAnswers;
};

} // namespace sorvane::platform
