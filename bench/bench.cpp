// Times loading, capturing and typing through the real main window, offscreen, on generated
// French text of growing size. Prints a table; asserts nothing.
#include "app/MainForm.h"
#include "capture/UnitCapture.h"
#include "platform/ScriptedServices.h"
#include "text/TextEditors.h"
#include "workspace/Workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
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

// ---- Mode Vadel: acceptances through the capture window ----------------------------------------

// A bare editor doing the least an acceptance must: a block appended to 1 MB of text in one
// editor, the next block set into another.
double bareAcceptance(const QString &result, const QString &block)
{
    QTextEdit resultEditor;
    QTextEdit blockEditor;
    resultEditor.show();
    blockEditor.show();
    resultEditor.setPlainText(result);
    QCoreApplication::processEvents();
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < 200; ++i) {
        timer.start();
        QTextCursor end(resultEditor.document());
        end.movePosition(QTextCursor::End);
        end.insertText(block);
        blockEditor.setPlainText(block);
        QCoreApplication::processEvents();
        times.push_back(msSince(timer));
    }
    return median(times);
}

// Median time of one acceptance (block appended, next block cut and shown), the result editor
// holding `result` when the window opens.
double vadelAcceptance(qsizetype size, const QString &result)
{
    QTemporaryDir dir;
    TMain main(dir.path());
    main.show();
    QCoreApplication::processEvents();
    sorvane::workspace::Workspace &ws = main.workspace();
    ws.mirror.modeTrad = false;
    ws.mirror.modeVadel = true;
    ws.mirror.fullScreen = false;
    const QString text = frenchText(size);
    main.richEdBrut->setWholeText(text);
    main.richEdTrad->setWholeText(result);
    QCoreApplication::processEvents();

    std::vector<double> times;
    {
        TBoxCapture box(ws, &main);
        box.show();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        for (int i = 0; i < 200; ++i) {
            // A small text runs out: put it back, untimed, so every timed press cuts a block.
            if (main.richEdBrut->textLength() < 2000) {
                main.richEdBrut->setWholeText(text);
                QCoreApplication::processEvents();
            }
            timer.start();
            box.btnOK->click();
            QCoreApplication::processEvents();
            times.push_back(msSince(timer));
        }
        box.close();
    }
    main.richEdBrut->clear();
    main.richEdTrad->clear();
    return median(times);
}

void vadelRows(sorvane::platform::ScriptedServices &quietBoxes)
{
    const QString result = frenchText(1000 * 1000);
    const double bare = bareAcceptance(result, frenchText(400).left(400));
    std::printf("\nMode Vadel, one acceptance with 1 MB in the result editor (bare editor: %.3f ms)\n", bare);
    std::printf("%-8s %14s %10s %14s\n", "size", "accept (ms)", "x 10 KB", "x bare editor");
    const QList<QPair<QString, qsizetype>> sizes = {{QStringLiteral("10 KB"), 10 * 1000},
                                                    {QStringLiteral("1 MB"), 1000 * 1000},
                                                    {QStringLiteral("10 MB"), 10 * 1000 * 1000},
                                                    {QStringLiteral("50 MB"), 50 * 1000 * 1000}};
    double first = 0;
    for (const auto &[label, size] : sizes) {
        const double ms = vadelAcceptance(size, result);
        if (first == 0)
            first = ms;
        std::printf("%-8s %14.3f %10.2f %14.2f\n", qPrintable(label), ms, first > 0 ? ms / first : 0.0,
                    bare > 0 ? ms / bare : 0.0);
        std::fflush(stdout);
    }

    // A whole 10 MB text walked through the window to its end.
    QTemporaryDir dir;
    TMain main(dir.path());
    main.show();
    QCoreApplication::processEvents();
    sorvane::workspace::Workspace &ws = main.workspace();
    ws.mirror.modeTrad = false;
    ws.mirror.modeVadel = true;
    ws.mirror.fullScreen = false;
    main.richEdBrut->setWholeText(frenchText(10 * 1000 * 1000));
    QCoreApplication::processEvents();
    quietBoxes.boxes.clear();
    int acceptances = 0;
    QElapsedTimer timer;
    timer.start();
    {
        TBoxCapture box(ws, &main);
        box.show();
        while (box.isVisible()) {
            box.btnOK->click();
            // Repaints are coalesced as they would be between a user's presses.
            if (++acceptances % 100 == 0)
                QCoreApplication::processEvents();
        }
    }
    const double seconds = msSince(timer) / 1000.0;
    const QString end =
        quietBoxes.boxes.isEmpty() ? QStringLiteral("not closed") : quietBoxes.boxes.first().text;
    std::printf("\nwhole 10 MB text through the capture window: %d acceptances in %.2f s (%s)\n", acceptances,
                seconds, qPrintable(end));
    main.richEdBrut->clear();
    main.richEdTrad->clear();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    sorvane::platform::ScriptedServices quietBoxes;
    // "vadel" runs only the capture window's rows.
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("vadel")) {
        vadelRows(quietBoxes);
        return 0;
    }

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

    vadelRows(quietBoxes);
    return 0;
}
