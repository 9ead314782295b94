// A clipboard owner in a process of its own, for the tests that read the X clipboard: it takes
// the clipboard with a text (and with --mark, Sorvane's block mark beside it), prints "ready",
// then answers each request and prints the name of the format asked. With --silent it stops
// itself once it owns the clipboard, as a hung program would, and never answers. With --times N
// the text is N copies of TEXT; a text over 64 KB is sent in pieces, as the conventions ask
// for a large one.
//   sorvane-test-clipboard-owner [--mark] [--silent] [--times N] TEXT
#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Waits for the server's answer, one round trip per name; the 0 asks it to create an atom that
// does not exist yet. The reply belongs to the caller, hence the free, which also accepts null.
xcb_atom_t intern(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

// The name in the reply has no closing zero, so it is copied by its length, and before the reply
// is freed.
std::string atomName(xcb_connection_t *c, xcb_atom_t atom)
{
    xcb_get_atom_name_reply_t *reply = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr);
    std::string name =
        reply ? std::string(xcb_get_atom_name_name(reply), size_t(xcb_get_atom_name_name_length(reply)))
              : std::string("?");
    std::free(reply);
    return name;
}

// In bytes. A text of exactly 65536 still goes in one property; one byte more and it is sent in
// pieces.
constexpr size_t kPiece = 64 * 1024;

// Sends the text in pieces: the announcement, then a piece each time the requestor deletes the
// property, then an empty piece.
void sendInPieces(xcb_connection_t *c, const xcb_selection_request_event_t &request, xcb_atom_t property,
                  xcb_atom_t incr, const std::string &text)
{
    // Property changes on the requestor's window have to be watched before the announcement goes
    // out, or a quick requestor's first deletion would be missed and the loop below would wait for
    // it.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, request.requestor, XCB_CW_EVENT_MASK, &events);
    const uint32_t size = uint32_t(text.size());
    // The announcement has the INCR type and holds the total size instead of the text.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, incr, 32, 1, &size);
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notify));
    xcb_flush(c);
    size_t sent = 0;
    bool ended = false;
    // A text of 150000 bytes goes as 65536, 65536, 18928 and then 0 bytes; the empty piece tells
    // the requestor that the text is complete.
    while (!ended) {
        xcb_generic_event_t *event = xcb_wait_for_event(c);
        if (!event)
            return;
        const auto *change = reinterpret_cast<xcb_property_notify_event_t *>(event);
        // The mask drops the bit that marks events sent by another client. The type is tested
        // first because the other fields mean something only for a property event. Asking for a
        // deletion skips the events raised by the pieces written here.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change->window == request.requestor &&
            change->atom == property && change->state == XCB_PROPERTY_DELETE) {
            const size_t piece = std::min(kPiece, text.size() - sent);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, request.target, 8,
                                uint32_t(piece), text.data() + sent);
            xcb_flush(c);
            sent += piece;
            ended = piece == 0;
        }
        std::free(event);
    }
    // An event mask belongs to the client that set it, so this ends our watch and leaves the
    // requestor's own alone.
    const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(c, request.requestor, XCB_CW_EVENT_MASK, &none);
    xcb_flush(c);
}

} // namespace

// Returns 2 without a display, 3 if the clipboard could not be taken, and 0 once another program
// takes it or the connection ends.
int main(int argc, char **argv)
{
    bool mark = false;
    bool silent = false;
    std::string text;
    long times = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mark") == 0)
            mark = true;
        else if (std::strcmp(argv[i], "--silent") == 0)
            silent = true;
        else if (std::strcmp(argv[i], "--times") == 0 && i + 1 < argc)
            times = std::atol(argv[++i]);
        else
            text = argv[i];
    }
    // Kept apart because adding the text to itself would double it: with --times 4, three rounds
    // would give 8 copies instead of 4. A count of 1 or less leaves one copy.
    const std::string once = text;
    for (long i = 1; i < times; ++i)
        text += once;

    // xcb_connect gives back an object even when it fails, so the error has to be asked for.
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    const xcb_window_t window = xcb_generate_id(c);
    // This window is not shown: it is there to own the clipboard and to receive events. Its mask
    // lets the property change below come back with a time.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t clipboard = intern(c, "CLIPBOARD");
    const xcb_atom_t targets = intern(c, "TARGETS");
    const xcb_atom_t utf8 = intern(c, "UTF8_STRING");
    const xcb_atom_t plainUtf8 = intern(c, "text/plain;charset=utf-8");
    const xcb_atom_t markAtom = intern(c, "application/x-sorvane-block");
    const xcb_atom_t stamp = intern(c, "OWNER_TIME");
    const xcb_atom_t incr = intern(c, "INCR");

    // The time of the taking, from the server's clock.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, stamp, XCB_ATOM_INTEGER, 32, 0, nullptr);
    // Appending nothing still raises a property event. The flush is needed because waiting for an
    // event does not send what is queued.
    xcb_flush(c);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        const bool got = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        if (got)
            time = reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
        std::free(event);
        if (got)
            break;
    }
    xcb_set_selection_owner(c, window, clipboard, time);
    // The server silently ignores a taking older than the present owner's, so the owner is read
    // back before "ready" is printed.
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr);
    const bool owns = owner && owner->owner == window;
    std::free(owner);
    if (!owns) {
        std::fprintf(stderr, "the clipboard was not taken\n");
        return 3;
    }
    std::printf("ready\n");
    // Output to a pipe is held in a buffer, and a test waiting for this line would not see it
    // without the flush.
    std::fflush(stdout);
    if (silent) {
        // The connection stays open while the process is stopped, so it still owns the clipboard
        // and requests stay unanswered.
        std::raise(SIGSTOP);
        // Continued, it still never answers.
        for (;;)
            ::pause();
    }

    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_CLEAR) {
            std::printf("lost\n");
            std::fflush(stdout);
            std::free(event);
            break;
        }
        if (type != XCB_SELECTION_REQUEST) {
            std::free(event);
            continue;
        }
        const auto *request = reinterpret_cast<xcb_selection_request_event_t *>(event);
        // Older requestors may name no property; the convention is then to use the target's atom
        // as the property.
        xcb_atom_t property = request->property == XCB_NONE ? request->target : request->property;
        if (request->target == targets) {
            std::vector<xcb_atom_t> offered{targets, utf8, plainUtf8};
            if (mark)
                offered.push_back(markAtom);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property, XCB_ATOM_ATOM, 32,
                                uint32_t(offered.size()), offered.data());
        } else if ((request->target == utf8 || request->target == plainUtf8) && text.size() > kPiece) {
            // This sends its own notification, so the common answer further down is skipped. The
            // format is printed only after the transfer.
            sendInPieces(c, *request, property, incr, text);
            std::printf("asked %s\n", atomName(c, request->target).c_str());
            std::fflush(stdout);
            std::free(event);
            continue;
        } else if (request->target == utf8 || request->target == plainUtf8) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property, request->target, 8,
                                uint32_t(text.size()), text.data());
        } else if (mark && request->target == markAtom) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property, markAtom, 8, 1, "1");
        } else {
            // A notification without a property is a refusal; it is still sent, so that the
            // requestor does not wait for an answer.
            property = XCB_NONE;
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        notify.property = property;
        // Sent after the property is written, since the requestor may read it as soon as it is
        // notified.
        xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&notify));
        xcb_flush(c);
        // Refused formats are printed too. Asking for the name takes a round trip, so the answer
        // is flushed first.
        std::printf("asked %s\n", atomName(c, request->target).c_str());
        std::fflush(stdout);
        std::free(event);
    }
    xcb_disconnect(c);
    return 0;
}
