#pragma once

#include "platform/ClipboardOffer.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace sorvane::platform {

/// How long a read waits on the clipboard's owner, and what it fetches.
struct ClipboardReadLimits
{
    /// For the list of formats: a silent owner costs this much.
    int firstAnswerMs = 100;
    /// For each answer after it, once the owner has shown it is alive.
    int laterAnswerMs = 1000;
    /// Whether a marked clipboard's text is fetched too (a paste into the source wants it, the
    /// watch does not).
    bool textOfMarked = true;
    /// Whether the text is fetched at all: a question about the formats needs no transfer.
    bool text = true;
};

// Reads the X clipboard over connections of its own rather than through the toolkit's, whose
// read blocks the interface for seconds when the owner never answers. Every wait on the owner
// has a time-out, and the asynchronous read runs in a thread of its own.
class ClipboardReader : public QObject
{
    Q_OBJECT
public:
    explicit ClipboardReader(QObject *parent = nullptr);
    ~ClipboardReader() override;

    /// Whether this reader serves here: on X only (xcb); elsewhere the toolkit's clipboard is used.
    static bool available();
    /// Whether its connection to the X server stands; without it the toolkit's clipboard serves.
    bool connected();

    /// Reads on the calling thread, within the limits.
    ClipboardOffer readNow(const ClipboardReadLimits &limits);

    /// Reads in the reader's thread, then calls done on this object's thread unless context is
    /// gone. A later read replaces one still under way: only the latest callback runs.
    void read(QObject *context, const ClipboardReadLimits &limits,
              std::function<void(const ClipboardOffer &)> done);

private:
    class Session;
    struct Worker;

    void deliver(quint64 id, const ClipboardOffer &offer);

    QByteArray m_display;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<Worker> m_worker;
    quint64 m_latest = 0;
    QPointer<QObject> m_context;
    std::function<void(const ClipboardOffer &)> m_done;
};

} // namespace sorvane::platform
