/*
 * Sets the fonts of the editors and builds the controls of a tool bar. The functions that change a
 * size test it with isDrawablePointSize() first, while fontOf() takes its size as given. The
 * functions named add... put their controls on the bar themselves, but toolBarGap() only makes a
 * widget and leaves the adding to its caller.
 */
#include "widgets/EditorLooks.h"

#include "platform/DesignFont.h"
#include "widgets/Icons.h"
#include "widgets/UpDown.h"

#include <QAction>
#include <QColorDialog>
#include <QFontComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QLineEdit>
#include <QToolBar>
#include <QWidget>

namespace sorvane::widgets {

QFont fontOf(const QString &family, int points)
{
    QFont font(family);
    font.setPointSize(points);
    return font;
}

std::optional<int> drawablePointSize(std::optional<int> typed)
{
    // The test for a value comes first, so an empty optional is not read: 12 comes back as 12,
    // while 0 and none both give none.
    if (typed && isDrawablePointSize(*typed))
        return typed;
    return std::nullopt;
}

QFont withPointSize(QFont font, int points)
{
    if (isDrawablePointSize(points))
        font.setPointSize(points);
    return font;
}

void setEditorsFamily(std::initializer_list<QWidget *> editors, const QString &family)
{
    for (QWidget *editor : editors) {
        // Starting from each editor's own font changes the family alone: sizes and styles may
        // differ between editors and stay so.
        QFont font = editor->font();
        font.setFamily(family);
        editor->setFont(font);
    }
}

void setEditorsPointSize(std::initializer_list<QWidget *> editors, int points)
{
    for (QWidget *editor : editors)
        editor->setFont(withPointSize(editor->font(), points));
}

bool showFamilyInBox(QFontComboBox *box, const QFont &font)
{
    // MatchFixedString compares whole names without regard to case.
    int index = box->findText(font.family(), Qt::MatchFixedString);
    if (index < 0)
        index = box->findText(QFontInfo(font).family(), Qt::MatchFixedString);
    if (index < 0)
        return false;
    // A change of index emits the box's signals, just as a choice by the user does.
    box->setCurrentIndex(index);
    return true;
}

std::optional<QColor> chooseColor(QWidget *owner, QColor &last, const QString &title)
{
    const QColor chosen = QColorDialog::getColor(last, owner, title);
    // A cancelled dialog gives an invalid colour; returning before the assignment keeps the last
    // choice for the next opening.
    if (!chosen.isValid())
        return std::nullopt;
    last = chosen;
    return chosen;
}

QAction *addToolButton(QToolBar *bar, const char *name, const char *iconName, const QString &hint)
{
    // The action's text loses the blanks around the hint, its tool tip keeps them.
    QAction *action = bar->addAction(icon(QString::fromLatin1(iconName)), hint.trimmed());
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    QWidget *button = bar->widgetForAction(action);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setFixedSize(24, 24);
    return action;
}

FontSizeField addFontSizeField(QToolBar *bar)
{
    auto *field = new QLineEdit(QStringLiteral("12"), bar);
    field->setObjectName(QStringLiteral("edtFontSize"));
    field->setFixedSize(26, 24);
    field->setFont(fontOf(platform::designFont(), 10));
    field->setToolTip(QStringLiteral(" Taille de la fonte "));
    bar->addWidget(field);
    // The arrows are handed the field when they are made, so the field has to exist first.
    auto *arrows = new UpDown(field, 0, 100, 12, bar);
    arrows->setObjectName(QStringLiteral("UpDown1"));
    arrows->setFixedSize(16, 24);
    bar->addWidget(arrows);
    return {field, arrows};
}

QFontComboBox *addFontBox(QToolBar *bar)
{
    auto *box = new QFontComboBox(bar);
    box->setObjectName(QStringLiteral("EdtFontName"));
    box->setFixedWidth(177);
    box->setFont(fontOf(platform::designFont(), 10));
    box->setToolTip(QStringLiteral(" Nom de la fonte "));
    box->setEditable(false);
    bar->addWidget(box);
    return box;
}

QWidget *toolBarGap(int width, QWidget *parent)
{
    return toolBarGap(width, false, parent);
}

QWidget *toolBarGap(int width, bool line, QWidget *parent)
{
    if (!line) {
        auto *gap = new QWidget(parent);
        gap->setFixedWidth(width);
        return gap;
    }
    auto *divider = new QFrame(parent);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setFixedWidth(width);
    return divider;
}

} // namespace sorvane::widgets
