// The editors' fonts and colours, changed from the tool bar.
#include "app/MainForm.h"

#include "platform/Services.h"
#include "text/TextEditors.h"

#include <QColorDialog>
#include <QFontComboBox>
#include <QFontInfo>
#include <QLineEdit>

namespace platform = sorvane::platform;

QColor TMain::editorTextColor(QWidget *editor) const
{
    return editor->palette().color(QPalette::Text);
}

QColor TMain::editorBackColor(QWidget *editor) const
{
    return editor->palette().color(QPalette::Base);
}

void TMain::setEditorColors(QWidget *editor, const QColor &text, const QColor &back)
{
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, back);
    editor->setPalette(palette);
}

void TMain::EdtFontNameChange()
{
    const QString family = EdtFontName->currentText();
    for (QWidget *editor : {static_cast<QWidget *>(richEdBrut), static_cast<QWidget *>(richEdTrad)}) {
        QFont font = editor->font();
        font.setFamily(family);
        editor->setFont(font);
    }
}

void TMain::edtFontSizeChange()
{
    const std::optional<int> size = platform::integerOrError(this, edtFontSize->text());
    if (!size)
        return;
    const int points = *size;
    // Qt draws no text below one point: such a size leaves the editors as they are.
    if (points < 1)
        return;
    for (QWidget *editor : {static_cast<QWidget *>(richEdBrut), static_cast<QWidget *>(richEdTrad)}) {
        QFont font = editor->font();
        font.setPointSize(points);
        editor->setFont(font);
    }
}

void TMain::richEdBrutSelectionChange()
{
    // The source editor has one format for its whole text: its font is the selection's.
    const QFont font = richEdBrut->font();
    edtFontSize->setText(QString::number(font.pointSize()));
    showFontInBox(font);
}

bool TMain::showFontInBox(const QFont &font)
{
    // A family that is not installed shows as the one the system draws in its place.
    int index = EdtFontName->findText(font.family(), Qt::MatchFixedString);
    if (index < 0)
        index = EdtFontName->findText(QFontInfo(font).family(), Qt::MatchFixedString);
    if (index < 0)
        return false;
    EdtFontName->setCurrentIndex(index);
    return true;
}

void TMain::changeEditorColor(QWidget *editor, QPalette::ColorRole role, QColor &last, const QString &title)
{
    // The dialog opens on the colour last chosen in it, not on the editor's.
    const QColor chosen = QColorDialog::getColor(last, this, title);
    if (!chosen.isValid())
        return;
    last = chosen;
    QPalette palette = editor->palette();
    palette.setColor(role, chosen);
    editor->setPalette(palette);
}

void TMain::btnColorFontHClick()
{
    changeEditorColor(richEdBrut, QPalette::Text, m_lastBrutFont,
                      QStringLiteral("Couleur fonte texte en haut"));
}

void TMain::btnColorBackHClick()
{
    changeEditorColor(richEdBrut, QPalette::Base, m_lastBrutBack,
                      QStringLiteral("Couleur background en haut"));
}

void TMain::btnColorFontBClick()
{
    changeEditorColor(richEdTrad, QPalette::Text, m_lastTradFont,
                      QStringLiteral("Couleur fonte texte en bas"));
}

void TMain::btnColorBackBClick()
{
    changeEditorColor(richEdTrad, QPalette::Base, m_lastTradBack,
                      QStringLiteral("Couleur background en bas"));
}
