#pragma once

#include "platform/Services.h"

namespace sorvane::platform {

// The services on a desktop with Qt: QMessageBox, QClipboard, QDesktopServices.
class QtServices : public Services
{
public:
    Button messageBox(QWidget *owner, const QString &text, const QString &title, Icon icon, Buttons buttons,
                      int defaultButton = 0) override;
    void setClipboardText(const QString &text) override;
    QString clipboardText() const override;
    bool clipboardHoldsText() const override;
    ClipboardOffer clipboardOffer() const override;
    void shellOpen(QWidget *owner, const QString &verb, const QString &target) override;
    bool closeWindowByCaption(const QString &caption) override;
    std::optional<QString> openFileDialog(QWidget *owner, const FileDialogRequest &request) override;
    std::optional<QString> saveFileDialog(QWidget *owner, const FileDialogRequest &request) override;
    void responsiveWait(int passes, int ms) override;
};

} // namespace sorvane::platform
