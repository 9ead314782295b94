// No text is cut off, at the default font or a larger desktop font: every label, button and tab
// is at least as large as the text it shows.
#include "EveryWindow.h"
#include "MainFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace {

// Line breaks become spaces, so a text of several lines stays on one line of the failure message.
QString describe(const QWidget *w, const QString &text, int needed, int has)
{
    return QStringLiteral("%1 \"%2\": needs %3, has %4")
        .arg(w->objectName(), QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')))
        .arg(needed)
        .arg(has);
}

// What a control's text needs, beside what it has; empty when it fits.
QString cutOff(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText || !label->pixmap().isNull())
            return {};
        // A wrapped label runs out of height, not width: the numbers reported here are heights, in
        // the other branches widths.
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            return needed > label->height() ? describe(w, label->text(), needed, label->height()) : QString();
        }
        // Without word wrap, the minimum size hint of a text label is as wide as its longest line.
        const QSize needed = label->minimumSizeHint();
        if (needed.width() > label->width())
            return describe(w, label->text(), needed.width(), label->width());
        return {};
    }
    // The size hint counts the indicator and its gap as well as the text.
    if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
        auto *button = static_cast<QAbstractButton *>(w);
        const int needed = button->sizeHint().width();
        return needed > button->width() ? describe(w, button->text(), needed, button->width()) : QString();
    }
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        if (button->text().isEmpty())
            return {};
        const QString shown = QString(button->text()).remove(QLatin1Char('&'));
        // The icon's width is multiplied by 0 or 1. A text of 60 with an icon of 16 needs 76: a
        // button 80 wide has 80 - 4 = 76 and passes, one of 79 is reported.
        const int needed = button->fontMetrics().horizontalAdvance(shown) + button->iconSize().width() *
                                                                                 !button->icon().isNull();
        return needed > button->width() - 4 ? describe(w, shown, needed, button->width() - 4) : QString();
    }
    if (auto *bar = qobject_cast<QTabBar *>(w)) {
        // Tabs that do not fit show scroll arrows: the last one ends past the bar.
        const int needed = bar->count() ? bar->tabRect(bar->count() - 1).right() + 1 : 0;
        // Checked besides the width because tabRect() follows the scroll position: in a scrolled
        // bar the last tab can end inside it while others are hidden.
        const bool arrows = bar->findChild<QWidget *>(QStringLiteral("ScrollLeftButton")) &&
                            bar->findChild<QWidget *>(QStringLiteral("ScrollLeftButton"))->isVisible();
        return needed > bar->width() || arrows ? describe(w, QStringLiteral("tabs"), needed, bar->width())
                                               : QString();
    }
    // Other kinds of widget are not measured and count as fitting.
    return {};
}

} // namespace

class TestTextsFit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void nothingCutOff_data();
    void nothingCutOff();

private:
    // The font the application started with: each larger font is derived from it, and it is put
    // back after each row.
    QFont m_font;
};

void TestTextsFit::initTestCase()
{
    m_font = QApplication::font();
}

// Runs after each row, even one that failed and returned early, so a larger font never leaks into
// the next.
void TestTextsFit::cleanup()
{
    QApplication::setFont(m_font);
}

void TestTextsFit::nothingCutOff_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("tab");
    // 0 keeps the default font.
    for (const int points : {0, 11}) {
        for (const QString &window : sorvane::testsupport::everyWindow()) {
            if (window == QLatin1String("preferences")) {
                // Only the current page's controls are visible, so each tab needs a row of its
                // own. Other windows get -1, which selects no tab.
                for (int tab = 0; tab < 4; ++tab)
                    QTest::addRow("%s, tab %d, %d points", qPrintable(window), tab, points)
                        << window << points << tab;
            } else {
                QTest::addRow("%s, %d points", qPrintable(window), points) << window << points << -1;
            }
        }
    }
}

void TestTextsFit::nothingCutOff()
{
    QFETCH(QString, window);
    QFETCH(int, points);
    QFETCH(int, tab);
    // Set before the fixture and the window are built, so that sizes worked out during
    // construction already use the larger font.
    if (points > 0) {
        QFont larger = m_font;
        larger.setPointSize(points);
        QApplication::setFont(larger);
    }
    sorvane::testsupport::MainFixture f;
    std::unique_ptr<QWidget> made = sorvane::testsupport::makeWindow(window, f);
    QWidget *w = made ? made.get() : &f.main;
    if (auto *tabs = w->findChild<QTabWidget *>(); tabs && tab >= 0)
        tabs->setCurrentIndex(tab);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Problems are collected and reported together, so one run lists them all.
    QStringList cut;
    for (QWidget *child : w->findChildren<QWidget *>()) {
        if (child->window() != w || !child->isVisibleTo(w))
            continue;
        const QString problem = cutOff(child);
        if (!problem.isEmpty())
            cut << problem;
        // A control widened for its text still lies within what holds it.
        QWidget *parent = child->parentWidget();
        // indexOf() looks at the layout's direct items only, so a button in a nested layout is
        // checked too.
        const bool handPlaced = parent && (!parent->layout() || parent->layout()->indexOf(child) < 0);
        // Both rectangles are in the parent's coordinates: a button at x = 300, 60 wide, leaves a
        // parent 350 wide.
        if (handPlaced && qobject_cast<QAbstractButton *>(child) && !parent->rect().contains(child->geometry()))
            cut << QStringLiteral("%1 leaves %2").arg(child->objectName(), parent->objectName());
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestTextsFit)
#include "tst_textsfit.moc"
