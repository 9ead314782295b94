#include "platform/ClipboardReader.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QMetaObject>

#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace sorvane::platform {

QByteArray toolkitDisplayName();

namespace {

using Clock = std::chrono::steady_clock;

// Past this a transfer is abandoned: more than the editors could take, and a bound for an owner
// whose stream never ends.
constexpr qsizetype kLargestTransfer = qsizetype(512) * 1024 * 1024;
// Each property read asks for at most this many 32-bit units (4 MB).
constexpr uint32_t kReadUnits = 1u << 20;
// A list of formats longer than this is not a real owner's.
constexpr qsizetype kMostFormats = 1024;

struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using XcbPtr = std::unique_ptr<T, FreeDeleter>;

enum class Waited
{
    Got,
    TimedOut,
    Cancelled,
    Broken
};

uint8_t eventType(const xcb_generic_event_t *event)
{
    return event->response_type & 0x7f;
}

void drain(int fd)
{
    char buffer[64];
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
}

} // namespace

// One connection to the X server with a window of its own that receives the clipboard's
// answers. Used by one thread at a time.
class ClipboardReader::Session
{
public:
    explicit Session(const QByteArray &display);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    /// The clipboard as its owner offers it; none when cancelFd became readable meanwhile.
    std::optional<ClipboardOffer> read(const ClipboardReadLimits &limits, int cancelFd);
    bool ok() const { return m_c && !xcb_connection_has_error(m_c) && m_window != XCB_NONE; }

private:
    enum class Status
    {
        Ok,
        Refused,
        Silent,
        Cancelled,
        Broken,
        TooLarge
    };
    struct Transfer
    {
        Status status = Status::Broken;
        xcb_atom_t type = XCB_NONE;
        QByteArray data;
    };

    XcbPtr<xcb_generic_event_t> waitFor(const std::function<bool(const xcb_generic_event_t *)> &wanted,
                                        int ms, int cancelFd, Waited &why);
    std::optional<xcb_timestamp_t> serverTime(int ms, int cancelFd, Waited &why);
    Transfer convert(xcb_atom_t target, xcb_timestamp_t time, const ClipboardReadLimits &limits,
                     int cancelFd);
    Status readProperty(xcb_atom_t property, qsizetype room, Transfer &into);
    void retireProperty();

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_clipboard = XCB_NONE;
    xcb_atom_t m_targets = XCB_NONE;
    xcb_atom_t m_incr = XCB_NONE;
    xcb_atom_t m_utf8 = XCB_NONE;
    xcb_atom_t m_text = XCB_NONE;
    xcb_atom_t m_compound = XCB_NONE;
    xcb_atom_t m_plain = XCB_NONE;
    xcb_atom_t m_plainUtf8 = XCB_NONE;
    xcb_atom_t m_mark = XCB_NONE;
    xcb_atom_t m_property = XCB_NONE;
    xcb_atom_t m_timeProperty = XCB_NONE;
    int m_retired = 0;
};

ClipboardReader::Session::Session(const QByteArray &display)
{
    // The toolkit's own display, which -display may have chosen over DISPLAY.
    m_c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (xcb_connection_has_error(m_c))
        return;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    if (!screen)
        return;

    struct Name
    {
        const char *text;
        xcb_atom_t *atom;
    };
    const QByteArray mark = QByteArray(kBlockMark.data(), kBlockMark.size());
    const Name names[] = {{"CLIPBOARD", &m_clipboard},
                          {"TARGETS", &m_targets},
                          {"INCR", &m_incr},
                          {"UTF8_STRING", &m_utf8},
                          {"TEXT", &m_text},
                          {"COMPOUND_TEXT", &m_compound},
                          {"text/plain", &m_plain},
                          {"text/plain;charset=utf-8", &m_plainUtf8},
                          {mark.constData(), &m_mark},
                          {"SORVANE_CLIPBOARD", &m_property},
                          {"SORVANE_TIME", &m_timeProperty}};
    QList<xcb_intern_atom_cookie_t> cookies;
    for (const Name &name : names)
        cookies.append(xcb_intern_atom(m_c, 0, uint16_t(qstrlen(name.text)), name.text));
    for (qsizetype i = 0; i < cookies.size(); ++i) {
        XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_c, cookies[i], nullptr));
        if (!reply)
            return;
        *names[i].atom = reply->atom;
    }

    // Never mapped: it only receives the owner's answers and the property changes of a long
    // transfer.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    const xcb_window_t window = xcb_generate_id(m_c);
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK, &events);
    xcb_flush(m_c);
    m_window = window;
}

ClipboardReader::Session::~Session()
{
    if (m_c)
        xcb_disconnect(m_c);
}

XcbPtr<xcb_generic_event_t>
ClipboardReader::Session::waitFor(const std::function<bool(const xcb_generic_event_t *)> &wanted, int ms,
                                  int cancelFd, Waited &why)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
    xcb_flush(m_c);
    for (;;) {
        while (xcb_generic_event_t *raw = xcb_poll_for_event(m_c)) {
            XcbPtr<xcb_generic_event_t> event(raw);
            if (eventType(event.get()) != 0 && wanted(event.get())) {
                why = Waited::Got;
                return event;
            }
        }
        if (xcb_connection_has_error(m_c)) {
            why = Waited::Broken;
            return {};
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            why = Waited::TimedOut;
            return {};
        }
        pollfd fds[2] = {{xcb_get_file_descriptor(m_c), POLLIN, 0}, {cancelFd, POLLIN, 0}};
        const int n = ::poll(fds, cancelFd >= 0 ? 2 : 1, int(left));
        if (n < 0 && errno != EINTR) {
            why = Waited::Broken;
            return {};
        }
        if (cancelFd >= 0 && (fds[1].revents & POLLIN)) {
            why = Waited::Cancelled;
            return {};
        }
    }
}

// A timestamp of the server's clock, as the conventions ask for a selection request: the
// time of a property change on our own window.
std::optional<xcb_timestamp_t> ClipboardReader::Session::serverTime(int ms, int cancelFd, Waited &why)
{
    xcb_change_property(m_c, XCB_PROP_MODE_APPEND, m_window, m_timeProperty, XCB_ATOM_INTEGER, 32, 0,
                        nullptr);
    const XcbPtr<xcb_generic_event_t> event = waitFor(
        [this](const xcb_generic_event_t *e) {
            if (eventType(e) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(e);
            return notify->window == m_window && notify->atom == m_timeProperty;
        },
        ms, cancelFd, why);
    if (!event)
        return std::nullopt;
    return reinterpret_cast<const xcb_property_notify_event_t *>(event.get())->time;
}

// Reads the whole property and deletes it, which also tells an owner sending in pieces to send
// the next one.
ClipboardReader::Session::Status ClipboardReader::Session::readProperty(xcb_atom_t property, qsizetype room,
                                                                        Transfer &into)
{
    uint32_t offset = 0;
    QByteArray data;
    for (;;) {
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(m_c, 0, m_window, property, XCB_GET_PROPERTY_TYPE_ANY, offset, kReadUnits);
        XcbPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_c, cookie, nullptr));
        if (!reply)
            return Status::Broken;
        const int bytes = xcb_get_property_value_length(reply.get());
        if (data.size() + bytes > room) {
            xcb_delete_property(m_c, m_window, property);
            return Status::TooLarge;
        }
        into.type = reply->type;
        data.append(static_cast<const char *>(xcb_get_property_value(reply.get())), bytes);
        if (reply->bytes_after == 0)
            break;
        offset += uint32_t(bytes / 4);
    }
    xcb_delete_property(m_c, m_window, property);
    xcb_flush(m_c);
    into.data = std::move(data);
    return Status::Ok;
}

ClipboardReader::Session::Transfer ClipboardReader::Session::convert(xcb_atom_t target, xcb_timestamp_t time,
                                                                     const ClipboardReadLimits &limits,
                                                                     int cancelFd)
{
    auto failure = [](Waited why) {
        Transfer t;
        t.status = why == Waited::Cancelled  ? Status::Cancelled
                   : why == Waited::TimedOut ? Status::Silent
                                             : Status::Broken;
        return t;
    };
    xcb_delete_property(m_c, m_window, m_property);
    xcb_convert_selection(m_c, m_window, m_clipboard, target, m_property, time);
    Waited why = Waited::Broken;
    // An answer to an earlier request, abandoned, carries another time.
    const XcbPtr<xcb_generic_event_t> event = waitFor(
        [this, target, time](const xcb_generic_event_t *e) {
            if (eventType(e) != XCB_SELECTION_NOTIFY)
                return false;
            const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(e);
            return notify->requestor == m_window && notify->selection == m_clipboard &&
                   notify->target == target && (notify->time == time || notify->time == XCB_CURRENT_TIME);
        },
        limits.firstAnswerMs, cancelFd, why);
    if (!event)
        return failure(why);
    const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event.get());
    if (notify->property == XCB_NONE)
        return Transfer{Status::Refused, XCB_NONE, {}};
    const xcb_atom_t property = notify->property;

    Transfer first;
    first.status = readProperty(property, kLargestTransfer, first);
    if (first.status != Status::Ok || first.type != m_incr)
        return first;

    // In pieces: each new value of the property is the next one, an empty one ends it. Deleting
    // the announcement (done above) asks for the first piece.
    Transfer whole;
    whole.status = Status::Ok;
    for (;;) {
        const XcbPtr<xcb_generic_event_t> piece = waitFor(
            [this, property](const xcb_generic_event_t *e) {
                if (eventType(e) != XCB_PROPERTY_NOTIFY)
                    return false;
                const auto *n = reinterpret_cast<const xcb_property_notify_event_t *>(e);
                return n->window == m_window && n->atom == property && n->state == XCB_PROPERTY_NEW_VALUE;
            },
            limits.laterAnswerMs, cancelFd, why);
        if (!piece) {
            retireProperty();
            return failure(why);
        }
        Transfer part;
        part.status = readProperty(property, kLargestTransfer - whole.data.size(), part);
        if (part.status != Status::Ok) {
            retireProperty();
            return part;
        }
        whole.type = part.type;
        if (part.data.isEmpty())
            return whole;
        whole.data.append(part.data);
    }
}

// An owner left in the middle of a transfer in pieces sends its next piece whenever the property
// is deleted: later reads use another one, so its pieces never mix with another answer.
void ClipboardReader::Session::retireProperty()
{
    const QByteArray name = "SORVANE_CLIPBOARD_" + QByteArray::number(++m_retired);
    XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_c, xcb_intern_atom(m_c, 0, uint16_t(name.size()), name.constData()), nullptr));
    if (reply)
        m_property = reply->atom;
}

std::optional<ClipboardOffer> ClipboardReader::Session::read(const ClipboardReadLimits &limits, int cancelFd)
{
    ClipboardOffer offer;
    offer.answered = false;
    if (!ok())
        return offer;
    XcbPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_clipboard), nullptr));
    if (!owner)
        return offer;
    offer.answered = true;
    if (owner->owner == XCB_NONE)
        return offer;

    Waited why = Waited::Broken;
    const std::optional<xcb_timestamp_t> time = serverTime(limits.laterAnswerMs, cancelFd, why);
    if (!time) {
        if (why == Waited::Cancelled)
            return std::nullopt;
        offer.answered = false;
        return offer;
    }

    const Transfer targets = convert(m_targets, *time, limits, cancelFd);
    switch (targets.status) {
    case Status::Ok:
        break;
    case Status::Cancelled:
        return std::nullopt;
    case Status::Refused:
        // An owner without a list of formats offers nothing we know.
        return offer;
    case Status::Silent:
    case Status::Broken:
    case Status::TooLarge:
        offer.answered = false;
        return offer;
    }

    // The formats, in the owner's order; the text is fetched in the first of ours it offers.
    QList<xcb_atom_t> candidates;
    QList<xcb_atom_t> otherUtf8;
    QList<xcb_get_atom_name_cookie_t> nameCookies;
    QList<xcb_atom_t> unknown;
    bool offersUtf8 = false;
    bool offersPlainUtf8 = false;
    bool offersPlain = false;
    bool offersString = false;
    bool offersText = false;
    const qsizetype count = qMin<qsizetype>(targets.data.size() / 4, kMostFormats);
    for (qsizetype i = 0; i < count; ++i) {
        xcb_atom_t atom = XCB_NONE;
        std::memcpy(&atom, targets.data.constData() + i * 4, sizeof atom);
        if (atom == m_mark)
            offer.marked = true;
        else if (atom == m_utf8)
            offersUtf8 = true;
        else if (atom == m_plainUtf8)
            offersPlainUtf8 = true;
        else if (atom == m_plain)
            offersPlain = true;
        else if (atom == XCB_ATOM_STRING)
            offersString = true;
        else if (atom == m_text || atom == m_compound)
            offersText = true;
        else if (atom != XCB_NONE) {
            unknown.append(atom);
            nameCookies.append(xcb_get_atom_name(m_c, atom));
        }
    }
    // The toolkit counts the same X formats as text/plain, with any charset after it.
    bool offersOtherPlain = false;
    for (qsizetype i = 0; i < nameCookies.size(); ++i) {
        XcbPtr<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(m_c, nameCookies[i], nullptr));
        if (!reply)
            continue;
        const QByteArray name(xcb_get_atom_name_name(reply.get()),
                              xcb_get_atom_name_name_length(reply.get()));
        if (!name.startsWith("text/plain;"))
            continue;
        offersOtherPlain = true;
        if (name.toLower().replace(' ', QByteArray()) == "text/plain;charset=utf-8")
            otherUtf8.append(unknown[i]);
    }
    offer.plainText =
        offersUtf8 || offersPlainUtf8 || offersPlain || offersString || offersText || offersOtherPlain;
    if (!offer.plainText || !limits.text || (offer.marked && !limits.textOfMarked))
        return offer;

    if (offersUtf8)
        candidates.append(m_utf8);
    if (offersPlainUtf8)
        candidates.append(m_plainUtf8);
    candidates.append(otherUtf8);
    if (offersPlain)
        candidates.append(m_plain);
    if (offersString)
        candidates.append(XCB_ATOM_STRING);
    if (offersText)
        candidates.append(m_text);

    for (const xcb_atom_t target : std::as_const(candidates)) {
        // The owner answered its list of formats: the time it was asked at still stands.
        const Transfer text = convert(target, *time, {limits.laterAnswerMs, limits.laterAnswerMs}, cancelFd);
        switch (text.status) {
        case Status::Ok:
            offer.text =
                text.type == XCB_ATOM_STRING ? QString::fromLatin1(text.data) : QString::fromUtf8(text.data);
            return offer;
        case Status::Cancelled:
            return std::nullopt;
        case Status::Refused:
            continue;
        case Status::TooLarge:
            // Far more than any editor takes: nothing comes of it.
            return offer;
        case Status::Silent:
        case Status::Broken:
            offer.answered = false;
            return offer;
        }
    }
    return offer;
}

// ---- The reader ---------------------------------------------------------------------------------

struct ClipboardReader::Worker
{
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    // A byte written here ends the wait of a read under way.
    int cancel[2] = {-1, -1};
    bool stop = false;
    quint64 wanted = 0;
    quint64 done = 0;
    /// The read under way, 0 when none: only then is there something to cancel.
    quint64 running = 0;
    ClipboardReadLimits limits;
};

ClipboardReader::ClipboardReader(QObject *parent) : QObject(parent), m_worker(std::make_unique<Worker>())
{
    Worker *w = m_worker.get();
    if (::pipe2(w->cancel, O_CLOEXEC | O_NONBLOCK) != 0)
        w->cancel[0] = w->cancel[1] = -1;
    m_display = toolkitDisplayName();
    w->thread = std::thread([this, w, display = m_display] {
        // Its own connection, made and used in this thread only.
        Session session(display);
        for (;;) {
            quint64 id = 0;
            ClipboardReadLimits limits;
            {
                std::unique_lock lock(w->mutex);
                w->wake.wait(lock, [w] { return w->stop || w->wanted != w->done; });
                if (w->stop)
                    return;
                id = w->wanted;
                limits = w->limits;
                // A cancel left from a read already over would end this one for nothing.
                if (w->cancel[0] >= 0)
                    drain(w->cancel[0]);
                w->running = id;
            }
            const std::optional<ClipboardOffer> offer = session.read(limits, w->cancel[0]);
            {
                std::lock_guard lock(w->mutex);
                w->running = 0;
                if (offer)
                    w->done = id;
            }
            if (!offer)
                continue; // a later read is wanted, or the reader closes
            QMetaObject::invokeMethod(
                this, [this, id, result = *offer] { deliver(id, result); }, Qt::QueuedConnection);
        }
    });
}

ClipboardReader::~ClipboardReader()
{
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->stop = true;
    }
    m_worker->wake.notify_one();
    if (m_worker->cancel[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const auto written = ::write(m_worker->cancel[1], &byte, 1);
    }
    m_worker->thread.join();
    for (int fd : m_worker->cancel) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool ClipboardReader::available()
{
    return QGuiApplication::platformName() == QLatin1StringView("xcb");
}

bool ClipboardReader::connected()
{
    if (!m_session)
        m_session = std::make_unique<Session>(m_display);
    return m_session->ok();
}

ClipboardOffer ClipboardReader::readNow(const ClipboardReadLimits &limits)
{
    if (!m_session)
        m_session = std::make_unique<Session>(m_display);
    // Nothing cancels a read on the calling thread: its time-outs bound it.
    std::optional<ClipboardOffer> offer = m_session->read(limits, -1);
    return offer ? *offer : ClipboardOffer{false, false, {}, false};
}

void ClipboardReader::read(QObject *context, const ClipboardReadLimits &limits,
                           std::function<void(const ClipboardOffer &)> done)
{
    m_context = context;
    m_done = std::move(done);
    {
        std::lock_guard lock(m_worker->mutex);
        m_latest = ++m_worker->wanted;
        m_worker->limits = limits;
        // The read under way is about an older clipboard, and may wait on a silent owner.
        if (m_worker->running != 0 && m_worker->cancel[1] >= 0) {
            const char byte = 0;
            [[maybe_unused]] const auto written = ::write(m_worker->cancel[1], &byte, 1);
        }
    }
    m_worker->wake.notify_one();
}

void ClipboardReader::deliver(quint64 id, const ClipboardOffer &offer)
{
    if (id != m_latest || !m_done)
        return;
    const std::function<void(const ClipboardOffer &)> done = std::exchange(m_done, nullptr);
    if (m_context)
        done(offer);
}

} // namespace sorvane::platform
