#pragma once

#include "app/MainWindow.h"
#include "platform/ScriptedServices.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace sorvane::testsupport {

// A shown, active main window over a fresh temporary folder that stands for the program's
// folder, with scripted message boxes. With settings bytes, they are written as Sorvane.ini
// first. The user's configuration folder is a fresh one for each fixture. The process's current
// folder is put back at the end. The user's data folder (the documents' records) is a fresh one
// too, unless a folder is given: two fixtures over the same one are two sessions of the same user.
// A set-up that fails fails the test that made the fixture.
struct MainFixture
{
    explicit MainFixture(const std::optional<QByteArray> &settings = std::nullopt,
                         const QString &dataHome = QString());
    ~MainFixture();
    MainFixture(const MainFixture &) = delete;
    MainFixture &operator=(const MainFixture &) = delete;

    QString settingsPath() const;
    QString panel(int i) const;
    QString resultPanel(int i) const;

private:
    QString m_previousCurrent;
    QByteArray m_previousConfigHome;
    QByteArray m_previousDataHome;

public:
    /// The user's configuration folder while the fixture lives: empty at the start.
    QTemporaryDir configHome;
    /// The user's data folder when none was given.
    QTemporaryDir ownDataHome;
    QTemporaryDir dir;
    platform::ScriptedServices services;
    std::unique_ptr<TMain> window;
    TMain &main;
};

} // namespace sorvane::testsupport
