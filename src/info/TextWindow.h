#pragma once

#include <QString>

class QDialog;
class QFrame;
class QTextEdit;
class QPushButton;

namespace sorvane::info {

// The make-up shared by the licence and credits windows: a grey panel holding a white
// read-only memo, and the OK button below it.
struct TextWindowParts
{
    QFrame *panel = nullptr;
    QTextEdit *memo = nullptr;
    QPushButton *button = nullptr;
};

/// Builds the parts on the dialog (client width given, height 274) with the memo holding the
/// text of the resource: one paragraph a line, word-wrapped; a line that begins with a space is
/// a heading shown centred.
TextWindowParts buildTextWindow(QDialog *dialog, int width, const QString &resource, const QString &caption);

/// A resource text (UTF-8) with the maker's addresses filled in; empty when missing.
QString resourceText(const QString &resource);

} // namespace sorvane::info
