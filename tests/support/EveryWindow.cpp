/*
 * Lists the windows by name and builds the one asked for, so that a test can loop over them all.
 * Building goes by comparing names and may first set up the fixture's workspace and source text.
 * The windows are handed the fixture's objects, so release them before it.
 */
#include "EveryWindow.h"

#include "MainControls.h"
#include "capture/CaptureWindow.h"
#include "info/AboutBox.h"
#include "info/CreditsWindow.h"
#include "info/HelpWindow.h"
#include "info/LicenceWindow.h"
#include "preferences/PreferencesDialog.h"
#include "review/ReviewWindow.h"
#include "text/TextEditors.h"
#include "update/UpdateDialog.h"
#include "workspace/Workspace.h"

namespace sorvane::testsupport {

// A name added here needs its branch in makeWindow, or it yields null just as "main" does.
QStringList everyWindow()
{
    return {QStringLiteral("main"),    QStringLiteral("capture"), QStringLiteral("capture full screen"),
            QStringLiteral("preferences"), QStringLiteral("about"), QStringLiteral("help"),
            QStringLiteral("licence"), QStringLiteral("credits"), QStringLiteral("update"),
            QStringLiteral("review")};
}

std::unique_ptr<QWidget> makeWindow(const QString &name, MainFixture &f)
{
    workspace::Workspace &ws = f.main.workspace();
    // The prefix covers both capture names; the ending then sets full screen on or off, so a
    // choice from an earlier call does not linger.
    if (name.startsWith(QLatin1String("capture"))) {
        ws.mirror.fullScreen = name.endsWith(QLatin1String("full screen"));
        // The text is in place before the capture window is built.
        ui(f.main).richEdBrut->setWholeText(QStringLiteral("Une phrase. Une autre phrase. Encore une phrase."));
        return std::make_unique<TBoxCapture>(ws, &f.main);
    }
    if (name == QLatin1String("preferences"))
        return std::make_unique<TPreferences>(&ws, &f.main);
    if (name == QLatin1String("about"))
        return std::make_unique<TAboutBox>(&f.main);
    if (name == QLatin1String("help"))
        return std::make_unique<TInfos>(&f.main);
    if (name == QLatin1String("licence"))
        return std::make_unique<TLicence>(&f.main);
    if (name == QLatin1String("credits"))
        return std::make_unique<TCredits>(&f.main);
    if (name == QLatin1String("update"))
        return std::make_unique<TUpdateVersion>(&f.main);
    if (name == QLatin1String("review"))
        return std::make_unique<review::TReview>(ws, &f.main);
    return nullptr;
}

} // namespace sorvane::testsupport
