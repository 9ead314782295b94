#pragma once

#include <QColor>

class QFont;
class QFontComboBox;
class QLineEdit;
class QWidget;

// The editors' looks as the tool bar and the settings file change them.
namespace sorvane::app {

QColor editorTextColor(const QWidget *editor);
QColor editorBackColor(const QWidget *editor);
void setEditorColors(QWidget *editor, const QColor &text, const QColor &back);

/// The tool bar's font and colour controls acting on the two editors.
class EditorAppearance
{
public:
    struct Controls
    {
        QWidget *owner = nullptr; // of the colour dialog
        QWidget *source = nullptr;
        QWidget *result = nullptr;
        QFontComboBox *fontName = nullptr;
        QLineEdit *fontSize = nullptr;
    };
    enum class Colour
    {
        SourceText,
        SourceBack,
        ResultText,
        ResultBack
    };

    explicit EditorAppearance(const Controls &controls) : m_c(controls) {}

    /// The font box's family, or the size field's size, to both editors.
    void fontNameChanged();
    void fontSizeChanged();
    /// The source editor's font shown in the size field and the font box.
    void sourceSelectionChanged();
    /// Chooses the font's family in the font box (no change event); false when it has none.
    bool showFontInBox(const QFont &font);
    /// The colour dialog for one of the editors' colours.
    void chooseColour(Colour which);

private:
    Controls m_c;
    // The colour last chosen for each, on which its dialog opens again.
    QColor m_lastSourceText = Qt::black;
    QColor m_lastSourceBack = Qt::black;
    QColor m_lastResultText = Qt::black;
    QColor m_lastResultBack = Qt::black;
};

} // namespace sorvane::app
