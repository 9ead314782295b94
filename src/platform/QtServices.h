#pragma once

#include "platform/Services.h"

#include <QPointer>

namespace sorvane::platform {

class ClipboardReader;

// The services on a desktop with Qt: QMessageBox, QClipboard (on X, read through a reader of our
// own that never waits long on a silent owner), QDesktopServices.
class QtServices : public Services
{
public:
    Button messageBox(QWidget *owner, const QString &text, const QString &title, Icon icon, Buttons buttons,
                      int defaultButton = 0) override;
    void setClipboardText(const QString &text) override;
    QString clipboardText() const override;
    bool clipboardHoldsText() const override;
    ClipboardOffer clipboardOffer() const override;
    void readClipboardOffer(QObject *context, std::function<void(const ClipboardOffer &)> done) override;
    void shellOpen(QWidget *owner, const QString &verb, const QString &target) override;
    bool closeWindowByCaption(const QString &caption) override;
    std::optional<QString> openFileDialog(QWidget *owner, const FileDialogRequest &request) override;
    std::optional<QString> saveFileDialog(QWidget *owner, const FileDialogRequest &request,
                                          QString *chosenFilter = nullptr) override;
    void responsiveWait(int passes, int ms) override;

private:
    /// The X reader, or null where the toolkit's clipboard answers at once (offscreen, Wayland)
    /// or when this program owns the clipboard itself.
    ClipboardReader *reader() const;

    mutable QPointer<ClipboardReader> m_reader;
};

} // namespace sorvane::platform
