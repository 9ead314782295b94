/*
 * Runs an external program on one block of text and reports the outcome through a finished signal.
 * translate checks the command line, starts the process under a timer and feeds it the block; its
 * output then gathers in m_out and m_err as the event loop delivers it. Normal exit, failed start
 * and timeout all lead to end, which clears m_process before emitting. That pointer is the state
 * of the run: the three handlers test it first, so a run already ended is not reported twice.
 */
#include "translation/Engine.h"

#include "translation/EngineCommand.h"
#include "translation/EngineOutput.h"

#include <QFileInfo>
#include <QProcess>

#include <QStandardPaths>
#include <csignal>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

namespace sorvane::translation {

namespace {

// How much nicer than the program the engine runs (see setpriority).
constexpr int kEngineNice = 5;

// The error output is read for its first lines only.
constexpr qsizetype kErrorBytes = 64 * 1024;
constexpr int kErrorLines = 5;

QString firstLines(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes).trimmed();
    QStringList lines = text.split(QLatin1Char('\n'));
    // Seven lines of errors give the first five and a line holding only "…".
    if (lines.size() > kErrorLines)
        lines = lines.mid(0, kErrorLines) << QStringLiteral("…");
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Counted without the "…": a line of 350 characters comes out as 301.
        if (line.size() > 300)
            line = line.left(300) + QStringLiteral("…");
    }
    return lines.join(QStringLiteral("\r\n"));
}

// The program's full path: a name with a slash as written, a bare name looked up in PATH.
QString resolveProgram(const QString &program)
{
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

} // namespace

QString noEngineMessage()
{
    return QStringLiteral("Aucun moteur de traduction n'est choisi : indiquez sa ligne de commande dans "
                          "Options > Préférences, onglet \"Traduction\".");
}

void Engine::stopGroup(QProcess *process)
{
    // The whole group: children the engine left running in the background go too.
    if (m_group > 0)
        ::kill(-pid_t(m_group), SIGKILL);
    // Reaches the engine itself even when m_group is 0; the test above matters, since kill with 0
    // would signal this program's own group.
    process->kill();
}

Engine::Engine(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Engine::timedOut);
}

Engine::~Engine()
{
    if (m_process) {
        // Disconnected first, so that the wait below cannot call back into an object being
        // destroyed.
        m_process->disconnect(this);
        stopGroup(m_process);
        m_process->waitForFinished(2000);
        delete m_process;
    }
}

bool Engine::translate(const QString &commandLine, int delaySeconds, const QString &block)
{
    if (busy())
        return false;
    const std::optional<QStringList> words = splitCommandLine(commandLine);
    // Tested before words, because a blank line also splits to nullopt and would be reported as an
    // unclosed quote.
    if (commandLine.trimmed().isEmpty()) {
        Q_EMIT finished(false, {}, noEngineMessage());
        return true;
    }
    if (!words) {
        Q_EMIT finished(false, {},
                        QStringLiteral("La ligne de commande du moteur de traduction est mal formée "
                                       "(un guillemet n'est pas fermé) :\r\n") +
                            commandLine);
        return true;
    }
    // A successful split holds at least one word, so first() has something to return.
    m_program = words->first();
    const QString path = resolveProgram(m_program);
    if (path.isEmpty()) {
        Q_EMIT finished(
            false, {},
            QStringLiteral("Le programme du moteur de traduction est introuvable : \"") + m_program +
                QStringLiteral("\".\r\n\r\nVérifiez la ligne de commande dans Options > Préférences, "
                               "onglet \"Traduction\"."));
        return true;
    }

    // Engines are line-oriented programs of this system: they get its line breaks.
    QString lines = block;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QByteArray input = lines.toUtf8();
    m_out.clear();
    m_err.clear();
    m_tooLong = false;
    // Measured on the bytes really sent, after the line breaks are converted: 200 bytes of input
    // allow 20,000 bytes of answer.
    m_cap = outputCap(input.size());
    // A delay of zero or less becomes one second.
    m_delay = qMax(delaySeconds, 1);
    m_process = new QProcess;
    // A group of its own, so that what the engine starts ends with it. Below the window in
    // priority, it and all it starts: on a machine short of cores the window's thread is
    // served first when it has work, instead of waiting for the engine's processes to yield.
    m_process->setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::setpriority(PRIO_PROCESS, 0, kEngineNice);
    });
    m_process->setProgram(path);
    m_process->setArguments(words->mid(1));
    connect(m_process, &QProcess::readyReadStandardOutput, this, &Engine::readOutput);
    // Read even when the 64 KiB are already kept, so that the excess does not pile up in the
    // process's own buffer.
    connect(m_process, &QProcess::readyReadStandardError, this, [this] {
        const QByteArray more = m_process->readAllStandardError();
        if (m_err.size() < kErrorBytes)
            m_err += more.left(kErrorBytes - m_err.size());
    });
    connect(m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        processFinished(code, status == QProcess::CrashExit);
    });
    // Other errors are left alone: a crash also arrives through finished, and an engine that stops
    // reading its input may still answer.
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            startFailed();
    });
    // Started before the process: a failure reported inside start() stops the timer through
    // startFailed, and none is left ticking for a dead run.
    m_timer.start(m_delay * 1000);
    m_process->start(QIODevice::ReadWrite);
    // m_process is null here when startFailed has already run inside start() and ended the run.
    m_group = m_process ? m_process->processId() : 0;
    if (m_process) {
        m_process->write(input);
        // Takes effect once the queued input is written; the engine then sees the end of its
        // input.
        m_process->closeWriteChannel();
    }
    return true;
}

void Engine::readOutput()
{
    m_out += m_process->readAllStandardOutput();
    // An answer of exactly m_cap bytes is still accepted.
    if (m_out.size() > m_cap && !m_tooLong) {
        // No need to read on: the answer is refused whatever follows.
        m_tooLong = true;
        // The run is not ended here: the kill makes the process finish, and processFinished
        // reports the refusal.
        stopGroup(m_process);
    }
}

void Engine::processFinished(int exitCode, bool crashed)
{
    if (!m_process)
        return;
    m_timer.stop();
    // Takes what arrived since the last read signal, before anything is judged.
    m_out += m_process->readAllStandardOutput();
    m_err += m_process->readAllStandardError().left(qMax<qsizetype>(0, kErrorBytes - m_err.size()));
    // Must come before the crash test: an engine killed for answering too much also counts as
    // crashed.
    if (m_tooLong || m_out.size() > m_cap) {
        end(false, {},
            QStringLiteral("La réponse du moteur de traduction dépasse 100 fois la taille du bloc : rien n'a "
                           "été ajouté."));
        return;
    }
    if (crashed) {
        end(false, {},
            QStringLiteral("Le moteur de traduction s'est arrêté brutalement : rien n'a été ajouté."));
        return;
    }
    if (exitCode != 0) {
        QString message =
            QStringLiteral("Le moteur de traduction a échoué (code de sortie %1) : rien n'a été "
                           "ajouté.")
                .arg(exitCode);
        const QString lines = firstLines(m_err);
        if (!lines.isEmpty())
            message += QStringLiteral("\r\n\r\n") + lines;
        end(false, {}, message);
        return;
    }
    // The size was checked above, so any kind but Text means bytes that are not readable text.
    const EngineOutput out = readEngineOutput(m_out, m_cap);
    if (out.kind != OutputKind::Text) {
        end(false, {},
            QStringLiteral("La réponse du moteur de traduction n'est pas du texte (UTF-8 non valide ou "
                           "caractère nul) : rien n'a été ajouté."));
        return;
    }
    // Trimmed for the test only; the answer is handed on with its blanks.
    if (out.text.trimmed().isEmpty()) {
        end(false, {}, QStringLiteral("Le moteur de traduction n'a rien répondu : rien n'a été ajouté."));
        return;
    }
    end(true, out.text, {});
}

void Engine::startFailed()
{
    if (!m_process)
        return;
    m_timer.stop();
    // The message is built before end runs, while m_process still gives its error text.
    end(false, {},
        QStringLiteral("Le moteur de traduction n'a pas pu être lancé (\"") + m_program +
            QStringLiteral("\") : ") + m_process->errorString());
}

void Engine::timedOut()
{
    if (!m_process)
        return;
    // Without this, the finished signal raised by the kill would reach processFinished during the
    // wait and report a crash instead of the timeout.
    m_process->disconnect(this);
    stopGroup(m_process);
    m_process->waitForFinished(2000);
    end(false, {},
        QStringLiteral("Le moteur de traduction n'a pas répondu en %1 s : il a été arrêté et rien n'a été "
                       "ajouté.")
            .arg(m_delay));
}

void Engine::end(bool ok, const QString &output, const QString &error)
{
    QProcess *process = m_process;
    // Cleared before the signal at the end, so busy() is already false there and a receiver can
    // start the next block from its slot, as Translator does.
    m_process = nullptr;
    // Its answer is in: whatever it left running in its group ends now.
    if (m_group > 0)
        ::kill(-pid_t(m_group), SIGKILL);
    m_group = 0;
    if (process) {
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            stopGroup(process);
            process->waitForFinished(2000);
        }
        // Deferred because end may be running inside one of this process's own signals.
        process->deleteLater();
    }
    // Kept last: a receiver may call translate at once, which refills the members for a new run.
    Q_EMIT finished(ok, output, error);
}

} // namespace sorvane::translation
