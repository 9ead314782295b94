#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QProcess;

namespace sorvane::translation {

// One run of the user's translation engine on one block: the program named by the settings'
// command line, run without a shell, the block on its standard input as UTF-8, its standard
// output read back as UTF-8. Asynchronous: the interface keeps running; one process at a time.
class Engine : public QObject
{
    Q_OBJECT
public:
    explicit Engine(QObject *parent = nullptr);
    ~Engine() override;

    bool busy() const { return m_process != nullptr; }

    /// Starts the engine on `block`. Exactly one `finished` follows, also when the engine
    /// cannot start (then before this returns). Refused (false, nothing emitted) while busy.
    bool translate(const QString &commandLine, int delaySeconds, const QString &block);

Q_SIGNALS:
    /// ok with the output text, or not ok with a French message saying why.
    void finished(bool ok, const QString &output, const QString &error);

private:
    void stopGroup(QProcess *process);
    void readOutput();
    void processFinished(int exitCode, bool crashed);
    void startFailed();
    void timedOut();
    void end(bool ok, const QString &output, const QString &error);

    QProcess *m_process = nullptr;
    /// The engine's process group: its process id, 0 when none runs.
    qint64 m_group = 0;
    QTimer m_timer;
    QByteArray m_out;
    QByteArray m_err;
    qint64 m_cap = 0;
    int m_delay = 0;
    bool m_tooLong = false;
    QString m_program;
};

/// The message shown when a task needs the engine and the settings name none.
QString noEngineMessage();

} // namespace sorvane::translation
