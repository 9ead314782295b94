#pragma once

#include <QDialog>

#include <memory>

class QTextEdit;

namespace sorvane::info {
struct HelpLoad;
}

// The operating-principle window: the help document Documentation.rtf, shown formatted in an
// editor the user may scribble in; the changes go with the window. The document is read and
// laid out in the background, so a large one never holds the interface up.
class TInfos : public QDialog
{
    Q_OBJECT
public:
    explicit TInfos(QWidget *parent = nullptr);
    ~TInfos() override;

    QTextEdit *richEdInfos = nullptr;

    /// Whether the document is still being read in the background.
    bool isLoading() const { return bool(m_load); }

public Q_SLOTS:
    void FormShow();

Q_SIGNALS:
    /// The background reading ended (shown, refused or abandoned).
    void loadFinished();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void readInBackground(const std::shared_ptr<sorvane::info::HelpLoad> &job);
    void adopt(const std::shared_ptr<sorvane::info::HelpLoad> &job);
    void setBusy(bool busy);
    void sayMissing();
    void sayTooLarge(const QString &limit);

    bool m_shown = false;
    std::shared_ptr<sorvane::info::HelpLoad> m_load;
};

/// The hidden instance created at start-up.
extern TInfos *Infos;
