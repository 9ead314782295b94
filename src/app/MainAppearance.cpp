// The editors' fonts and colours, changed from the tool bar.
#include "app/MainWindow.h"

#include "platform/Services.h"
#include "text/TextEditors.h"
#include "widgets/EditorLooks.h"

#include <QFontComboBox>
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

// Changes a copy of the editor's palette and sets it back whole, so the other roles survive.
void TMain::setEditorColors(QWidget *editor, const QColor &text, const QColor &back)
{
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, back);
    editor->setPalette(palette);
}

// Both editors share one family; the box's current text is the family name.
void TMain::EdtFontNameChange()
{
    sorvane::widgets::setEditorsFamily({richEdBrut, richEdTrad}, EdtFontName->currentText());
}

void TMain::edtFontSizeChange()
{
    // The field's text may be empty or half typed, as this runs on each change of it. With no
    // drawable size both editors stay as they are, and the field keeps what was typed.
    const std::optional<int> points =
        sorvane::widgets::drawablePointSize(platform::integerOrError(this, edtFontSize->text()));
    if (!points)
        return;
    sorvane::widgets::setEditorsPointSize({richEdBrut, richEdTrad}, *points);
}

void TMain::richEdBrutSelectionChange()
{
    // The source editor has one format for its whole text: its font is the selection's.
    const QFont font = richEdBrut->font();
    // A text that differs from the field's fires textChanged, and edtFontSizeChange then gives
    // that size to both editors. An equal text fires nothing, which ends the round trip.
    edtFontSize->setText(QString::number(font.pointSize()));
    showFontInBox(font);
}

bool TMain::showFontInBox(const QFont &font)
{
    return sorvane::widgets::showFamilyInBox(EdtFontName, font);
}

// Shared by the four colour buttons: the role picks text or background, and `last` refers to the
// window's own member for that button, so the four memories stay apart.
void TMain::changeEditorColor(QWidget *editor, QPalette::ColorRole role, QColor &last, const QString &title)
{
    const std::optional<QColor> chosen = sorvane::widgets::chooseColor(this, last, title);
    // A dialog left without a choice changes nothing.
    if (!chosen)
        return;
    QPalette palette = editor->palette();
    palette.setColor(role, *chosen);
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
