/*
 * Builds one push button with its icon held to 20 by 20; a null parent leaves the caller to delete
 * it.
 */
#include "widgets/OkButton.h"

#include <QIcon>
#include <QPushButton>

namespace sorvane::widgets {

QPushButton *okButton(const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(QIcon(QStringLiteral(":/icons/ok.svg")), caption, parent);
    button->setIconSize(QSize(20, 20));
    button->setDefault(true);
    button->setAutoDefault(true);
    return button;
}

} // namespace sorvane::widgets
