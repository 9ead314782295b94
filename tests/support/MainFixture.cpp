/*
 * Builds the main window a test runs against and undoes its effects afterwards. The constructor's
 * initialiser list first saves the process's folder and environment, then makeWindow points them
 * at temporary folders and creates the window, so the window starts with them in place. The
 * destructor goes the other way: it empties both editors, destroys the window and only then
 * restores what was saved.
 */
#include "MainFixture.h"

#include "MainControls.h"
#include "platform/Paths.h"
#include "text/TextEditors.h"
#include "widgets/StatusPanels.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace sorvane::testsupport {

namespace {

std::unique_ptr<TMain> makeWindow(const QTemporaryDir &configHome, const QString &dataHome, const QTemporaryDir &dir,
                                  const std::optional<QByteArray> &settings)
{
    if (!dir.isValid() || !configHome.isValid() || dataHome.isEmpty())
        QTest::qFail("temporary folder not made", __FILE__, __LINE__);
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
    platform::setProgramFolder(dir.path());
    if (settings) {
        // write() fills a buffer first, so flush() is checked too: a failure to reach the disk
        // would otherwise go unseen here.
        QFile file(QDir(dir.path()).filePath(QStringLiteral("Sorvane.ini")));
        if (!file.open(QIODevice::WriteOnly) || file.write(*settings) != settings->size() || !file.flush())
            QTest::qFail("settings file not written", __FILE__, __LINE__);
    }
    return std::make_unique<TMain>(dir.path());
}

} // namespace

// The members are built in the order the header declares them: saved values, temporary folders and
// services exist before makeWindow runs, and main is bound last.
MainFixture::MainFixture(const std::optional<QByteArray> &settings, const QString &dataHome)
    : m_previousCurrent(QDir::currentPath()), m_previousConfigHome(qgetenv("XDG_CONFIG_HOME")),
      m_previousDataHome(qgetenv("XDG_DATA_HOME")),
      window(makeWindow(configHome, dataHome.isEmpty() ? ownDataHome.path() : dataHome, dir, settings)),
      main(*window)
{
    main.show();
    main.activateWindow();
    // A test that goes on without a shown, active window would check focus and keys against
    // nothing.
    if (!QTest::qWaitForWindowExposed(&main) || !QTest::qWaitForWindowActive(&main))
        QTest::qFail("main window not shown and active", __FILE__, __LINE__);
}

MainFixture::~MainFixture()
{
    // Nobody must be asked anything more while the window goes.
    ui(main).richEdBrut->clear();
    ui(main).richEdTrad->clear();
    // From here on main refers to a destroyed window and must not be used.
    window.reset();
    platform::setProgramFolder(QString());
    QDir::setCurrent(m_previousCurrent);
    qputenv("XDG_CONFIG_HOME", m_previousConfigHome);
    qputenv("XDG_DATA_HOME", m_previousDataHome);
}

QString MainFixture::settingsPath() const
{
    return QDir(dir.path()).filePath(QStringLiteral("Sorvane.ini"));
}

QString MainFixture::panel(int i) const
{
    return ui(main).StatusBarBrut->panelText(i);
}

QString MainFixture::resultPanel(int i) const
{
    return ui(main).StatusBarTrad->panelText(i);
}

} // namespace sorvane::testsupport
