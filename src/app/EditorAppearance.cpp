/*
 * Applies the tool bar's font and colour controls to two editors, and shows the source editor's
 * font back in those controls. Family and size go to both editors at once, while a colour goes to
 * one editor and one palette role. The widgets come from the Controls given at construction, which
 * must all be set and must outlive this object.
 */
#include "app/EditorAppearance.h"

#include "platform/Services.h"
#include "widgets/EditorLooks.h"

#include <QFontComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace sorvane::app {

QColor editorTextColor(const QWidget *editor)
{
    return editor->palette().color(QPalette::Text);
}

QColor editorBackColor(const QWidget *editor)
{
    return editor->palette().color(QPalette::Base);
}

// Starts from the editor's own palette, so the roles other than Text and Base keep their colours.
void setEditorColors(QWidget *editor, const QColor &text, const QColor &back)
{
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, back);
    editor->setPalette(palette);
}

void EditorAppearance::fontNameChanged()
{
    widgets::setEditorsFamily({m_c.source, m_c.result}, m_c.fontName->currentText());
}

void EditorAppearance::fontSizeChanged()
{
    const std::optional<int> points =
        widgets::drawablePointSize(platform::integerOrError(m_c.owner, m_c.fontSize->text()));
    // Without a usable size both editors keep the one they have.
    if (!points)
        return;
    widgets::setEditorsPointSize({m_c.source, m_c.result}, *points);
}

void EditorAppearance::sourceSelectionChanged()
{
    // The source editor has one format for its whole text: its font is the selection's.
    const QFont font = m_c.source->font();
    m_c.fontSize->setText(QString::number(font.pointSize()));
    showFontInBox(font);
}

bool EditorAppearance::showFontInBox(const QFont &font)
{
    return widgets::showFamilyInBox(m_c.fontName, font);
}

void EditorAppearance::chooseColour(Colour which)
{
    struct Choice
    {
        QWidget *editor;
        QPalette::ColorRole role;
        QColor &last;
        QString title;
    };
    // Built in one expression because Choice holds a reference, which must be bound at creation to
    // the remembered colour of the chosen case. ResultBack leaves the switch for the last return,
    // so each path yields a value.
    const Choice choice = [&]() -> Choice {
        switch (which) {
        case Colour::SourceText:
            return {m_c.source, QPalette::Text, m_lastSourceText,
                    QStringLiteral("Couleur fonte texte en haut")};
        case Colour::SourceBack:
            return {m_c.source, QPalette::Base, m_lastSourceBack,
                    QStringLiteral("Couleur background en haut")};
        case Colour::ResultText:
            return {m_c.result, QPalette::Text, m_lastResultText,
                    QStringLiteral("Couleur fonte texte en bas")};
        case Colour::ResultBack:
            break;
        }
        return {m_c.result, QPalette::Base, m_lastResultBack, QStringLiteral("Couleur background en bas")};
    }();
    const std::optional<QColor> chosen = widgets::chooseColor(m_c.owner, choice.last, choice.title);
    if (!chosen)
        return;
    QPalette palette = choice.editor->palette();
    palette.setColor(choice.role, *chosen);
    choice.editor->setPalette(palette);
}

} // namespace sorvane::app
