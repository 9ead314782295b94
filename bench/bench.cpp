// Times loading, capturing and typing through the real main window, offscreen, on generated
// French text of growing size. Prints a table; asserts nothing.
#include "app/MainForm.h"
#include "platform/ScriptedServices.h"
#include "text/TextEditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString frenchText(qsizetype size)
{
    static const QStringList words = {
        QStringLiteral("été"),      QStringLiteral("très"),   QStringLiteral("à"),
        QStringLiteral("côté"),     QStringLiteral("de"),     QStringLiteral("la"),
        QStringLiteral("forêt"),    QStringLiteral("où"),     QStringLiteral("l'élève"),
        QStringLiteral("écrivait"), QStringLiteral("des"),    QStringLiteral("phrases"),
        QStringLiteral("leçon"),    QStringLiteral("naïve"),  QStringLiteral("Noël"),
        QStringLiteral("château"),  QStringLiteral("le"),     QStringLiteral("et"),
        QStringLiteral("mûre"),     QStringLiteral("garçon"), QStringLiteral("traduction"),
        QStringLiteral("bloc"),     QStringLiteral("texte"),  QStringLiteral("œuvre")};
    static const QStringList ends = {QStringLiteral("."), QStringLiteral("\u00A0!"),
                                     QStringLiteral("\u00A0?"), QStringLiteral("..."),
                                     QStringLiteral("\u00A0; puis.")};
    QRandomGenerator random(42);
    QString text;
    text.reserve(size + 1000);
    while (text.size() < size) {
        const int sentences = 2 + int(random.bounded(6));
        for (int s = 0; s < sentences; ++s) {
            const int count = 6 + int(random.bounded(18));
            QString sentence = words.at(int(random.bounded(words.size())));
            sentence[0] = sentence[0].toUpper();
            for (int w = 1; w < count; ++w)
                sentence += QLatin1Char(' ') + words.at(int(random.bounded(words.size())));
            text += sentence + ends.at(int(random.bounded(ends.size()))) + QLatin1Char(' ');
        }
        text.chop(1);
        text += QStringLiteral("\r\n");
    }
    return text;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Row
{
    QString label;
    double loadMs = 0;
    double captureMs = 0;
    double typeMs = 0;
};

Row measure(const QString &label, qsizetype size)
{
    QTemporaryDir dir;
    TMain main(dir.path());
    main.show();
    QCoreApplication::processEvents();
    main.CheckBoxCapture->setChecked(true);
    const QString text = frenchText(size);

    Row row;
    row.label = label;
    QElapsedTimer timer;
    timer.start();
    main.richEdBrut->setWholeText(text);
    QCoreApplication::processEvents();
    row.loadMs = msSince(timer);

    std::vector<double> captures;
    for (int i = 0; i < 200; ++i) {
        // A small text runs out: put it back, untimed, so every timed press is a real capture.
        if (main.richEdBrut->textLength() < 2000) {
            main.richEdBrut->setWholeText(text);
            QCoreApplication::processEvents();
        }
        timer.restart();
        main.BtnCopyClick();
        QCoreApplication::processEvents();
        captures.push_back(msSince(timer));
    }
    row.captureMs = median(captures);
    if (row.captureMs > 0 && main.richEdBrut->textLength() == 0)
        row.captureMs = -1;

    QTextCursor cursor = main.richEdBrut->textCursor();
    cursor.setPosition(main.richEdBrut->document()->characterCount() / 2);
    main.richEdBrut->setTextCursor(cursor);
    main.richEdBrut->setFocus();
    std::vector<double> keys;
    for (int i = 0; i < 200; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("é"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_E, Qt::NoModifier, QStringLiteral("é"));
        timer.restart();
        QApplication::sendEvent(main.richEdBrut, &press);
        QApplication::sendEvent(main.richEdBrut, &release);
        QCoreApplication::processEvents();
        keys.push_back(msSince(timer));
    }
    row.typeMs = median(keys);
    main.richEdBrut->clear();
    return row;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    sorvane::platform::ScriptedServices quietBoxes;

    std::printf("%-8s %12s %16s %16s\n", "size", "load (ms)", "capture (ms)", "keystroke (ms)");
    const QList<QPair<QString, qsizetype>> sizes = {{QStringLiteral("10 KB"), 10 * 1000},
                                                    {QStringLiteral("1 MB"), 1000 * 1000},
                                                    {QStringLiteral("10 MB"), 10 * 1000 * 1000},
                                                    {QStringLiteral("50 MB"), 50 * 1000 * 1000}};
    for (const auto &[label, size] : sizes) {
        const Row row = measure(label, size);
        std::printf("%-8s %12.1f %16.3f %16.3f\n", qPrintable(row.label), row.loadMs, row.captureMs,
                    row.typeMs);
        std::fflush(stdout);
    }

    // A whole 10 MB document, block by block to its end.
    QTemporaryDir dir;
    TMain main(dir.path());
    main.show();
    QCoreApplication::processEvents();
    main.CheckBoxCapture->setChecked(true);
    main.richEdBrut->setWholeText(frenchText(10 * 1000 * 1000));
    quietBoxes.boxes.clear();
    QElapsedTimer timer;
    timer.start();
    int captures = 0;
    while (main.richEdBrut->textLength() > 0 && quietBoxes.boxes.isEmpty()) {
        main.BtnCopyClick();
        // Repaints are coalesced as they would be between a user's presses.
        if (++captures % 100 == 0)
            QCoreApplication::processEvents();
    }
    std::printf("\nwhole 10 MB document: %d captures in %.2f s (%s)\n", captures, msSince(timer) / 1000.0,
                quietBoxes.boxes.isEmpty() ? "to its end" : qPrintable(quietBoxes.boxes.first().text));
    main.richEdBrut->clear();
    return 0;
}
