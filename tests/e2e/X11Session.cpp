/*
 * Drives a test's X server through one xcb connection: it finds windows by title by walking the
 * window tree, reads their state, photographs them, and feeds them keys, pointer motion and clicks
 * through the XTEST extension. Each input method ends with Sync, a reply round trip, so it returns
 * only after the server has handled everything sent before it. Key codes come from a keyboard map
 * that is read anew on each lookup. A keysym the keyboard lacks can be given an empty key code,
 * which is recorded in Lent and cleared by the destructor. Waits poll through
 * testsupport::WaitUntil until a condition holds or the bound runs out.
 */
#include "tests/e2e/X11Session.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace e2e {

namespace {

// xcb replies are malloc'd blocks that the caller must free, so they are held with std::free as
// the deleter.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> Take(T* reply)
{
    // A null reply, as xcb returns on an error, stays a null pointer, so callers test the result
    // before using it.
    return Reply<T>(reply, &std::free);
}

// The server's keyboard map: for each key code from First, PerCode keysyms.
struct TKeyboardMap {
    // Reads the whole map once from the server; a new map is built for each lookup, so key codes
    // lent since the last one are seen.
    explicit TKeyboardMap(xcb_connection_t* connection)
    {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        First = setup->min_keycode;
        // The server's key code range is inclusive, so a range of 8 to 255 gives Count 248.
        Count = setup->max_keycode - setup->min_keycode + 1;
        Mapping = Take(xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, xcb_keycode_t(First), uint8_t(Count)), nullptr));
        // On a failed request Syms stays null and Valid() is false, so callers skip their loops.
        if (Mapping) {
            Syms = xcb_get_keyboard_mapping_keysyms(Mapping.get());
            PerCode = Mapping->keysyms_per_keycode;
        }
    }
    bool Valid() const { return Syms != nullptr; }
    // k is relative to First; the reply stores PerCode keysyms for each code in a row, so code
    // First+2 at level 1 is Syms[2*PerCode+1].
    xcb_keysym_t At(int k, int level) const { return Syms[k * PerCode + level]; }

    int First = 0, Count = 0, PerCode = 0;
    Reply<xcb_get_keyboard_mapping_reply_t> Mapping{nullptr, &std::free};
    const xcb_keysym_t* Syms = nullptr;
};

} // namespace

QString ProgramPath(const char* variable)
{
    // ADD_FAILURE records a non-fatal failure and the empty path is still returned, so the test
    // goes on and fails later where the start is checked.
    const QString path = qEnvironmentVariable(variable);
    if (path.isEmpty())
        ADD_FAILURE() << variable << " names no program: run the end-to-end tests through CTest";
    return path;
}

void StartProgram(QProcess& program, const QStringList& arguments, const QString& executable,
                  const QStringList& extra)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    for (const QString& variable : extra)
        environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
    program.setProcessEnvironment(environment);
    // The program's output appears in the test's own output.
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(executable, arguments);
}

X11Session::X11Session()
{
    // The X server of a test may still be starting on a loaded machine.
    const bool connected = testsupport::WaitUntil(
        [&] {
            // A connection that failed still has to be disconnected before the next try, or each
            // retry would leak one.
            if (Connection)
                xcb_disconnect(Connection);
            Connection = xcb_connect(nullptr, nullptr);
            return !xcb_connection_has_error(Connection);
        },
        "a connection to the X server in $DISPLAY", testsupport::PeerStartBound);
    if (!connected)
        throw std::runtime_error("cannot connect to the X server in $DISPLAY");
    // The root of the first screen; every search and screen grab starts from it.
    Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
    // Keys do not repeat: a key the test presses is pressed once, however
    // late its release comes. The server repeats a key held for longer than
    // its delay, and a busy machine may hold the test up between a press and
    // its release: Ctrl+N would open two labels.
    const uint32_t repeat = XCB_AUTO_REPEAT_MODE_OFF;
    // A checked request waits for the server's answer, so a refusal is found here rather than
    // surfacing as a later stray error.
    xcb_generic_error_t* error = xcb_request_check(
        Connection, xcb_change_keyboard_control_checked(Connection, XCB_KB_AUTO_REPEAT_MODE, &repeat));
    if (error) {
        std::free(error);
        throw std::runtime_error("cannot turn the X server's key repeat off");
    }
}

X11Session::~X11Session()
{
    // Lent codes are reset to all-zero keysyms so that they are free again for the next session on
    // this server.
    const TKeyboardMap map(Connection);
    const std::vector<xcb_keysym_t> none(size_t(map.PerCode), 0);
    for (uint8_t code : Lent)
        xcb_change_keyboard_mapping(Connection, 1, code, uint8_t(map.PerCode), none.data());
    // Sends the mapping changes before the connection is dropped.
    xcb_flush(Connection);
    xcb_disconnect(Connection);
}

uint32_t X11Session::Atom(const char* name)
{
    // The atom is created when it does not exist yet (only_if_exists is 0); a failed request gives
    // 0.
    auto reply = Take(
        xcb_intern_atom_reply(Connection, xcb_intern_atom(Connection, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : 0;
}

std::string X11Session::Title(uint32_t window)
{
    // The EWMH UTF-8 name is tried first, then the older WM_NAME; the first property that is not
    // empty wins, and its bytes are returned as they are.
    for (uint32_t property : {Atom("_NET_WM_NAME"), uint32_t(XCB_ATOM_WM_NAME)}) {
        // The length is counted in 32-bit units, so up to 4096 bytes of a title are read.
        auto reply = Take(xcb_get_property_reply(
            Connection, xcb_get_property(Connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            nullptr));
        if (reply && xcb_get_property_value_length(reply.get()) > 0)
            return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               xcb_get_property_value_length(reply.get()));
    }
    return {};
}

uint32_t X11Session::FindWindow(uint32_t parent, const std::string& title)
{
    std::vector<uint32_t> found;
    FindWindows(parent, title, found);
    // The first match of a depth-first walk, or 0 when nothing matches.
    return found.empty() ? 0 : found.front();
}

void X11Session::FindWindows(uint32_t parent, const std::string& title, std::vector<uint32_t>& found)
{
    auto tree = Take(xcb_query_tree_reply(Connection, xcb_query_tree(Connection, parent), nullptr));
    if (!tree)
        return;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    // Children come in the server's stacking order, and each one is checked before its own
    // descendants are searched, giving the order that Windows reports.
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        auto attributes = Take(xcb_get_window_attributes_reply(
            Connection, xcb_get_window_attributes(Connection, children[i]), nullptr));
        // Viewable needs the window and all its ancestors mapped, so a title on an unmapped or
        // hidden window never matches.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && Title(children[i]) == title)
            found.push_back(children[i]);
        FindWindows(children[i], title, found);
    }
}

std::vector<uint32_t> X11Session::Windows(const std::string& title)
{
    std::vector<uint32_t> found;
    FindWindows(Root, title, found);
    return found;
}

uint32_t X11Session::WaitForWindow(const std::string& title, std::chrono::milliseconds bound)
{
    uint32_t window = 0;
    // The assignment inside the predicate keeps the last window found for return; it stays 0 when
    // the wait runs out.
    testsupport::WaitUntil([&] { return (window = FindWindow(Root, title)) != 0; },
                           "a window titled \"" + title + "\"", bound);
    return window;
}

::testing::AssertionResult X11Session::WaitForWindowGone(const std::string& title,
                                                         std::chrono::milliseconds bound)
{
    return testsupport::WaitUntil([&] { return FindWindow(Root, title) == 0; },
                                  "no window titled \"" + title + "\" left", bound);
}

bool X11Session::Viewable(uint32_t window)
{
    auto attributes = Take(
        xcb_get_window_attributes_reply(Connection, xcb_get_window_attributes(Connection, window), nullptr));
    // A window that no longer exists gives no reply and counts as not viewable.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

::testing::AssertionResult X11Session::WaitUntilGone(uint32_t window, std::chrono::milliseconds bound)
{
    // The title is read once, before the wait, for the failure message.
    return testsupport::WaitUntil([&] { return !Viewable(window); },
                                  "the window \"" + Title(window) + "\" to leave the screen", bound);
}

::testing::AssertionResult X11Session::CloseUntilGone(uint32_t window, std::chrono::milliseconds bound)
{
    // The close is asked for again each time this long has passed.
    constexpr std::chrono::milliseconds Again{3000};
    const std::string title = Title(window);
    // Starts one interval in the past so that the first poll asks at once; after that the close is
    // sent again at 3 s, 6 s and so on while the window stays.
    auto asked = std::chrono::steady_clock::now() - Again;
    return testsupport::WaitUntil(
        [&] {
            if (!Viewable(window))
                return true;
            if (std::chrono::steady_clock::now() - asked >= Again) {
                Close(window);
                asked = std::chrono::steady_clock::now();
            }
            return false;
        },
        "the window \"" + title + "\" to close", bound);
}

bool X11Session::HasFocus(uint32_t window)
{
    auto focus = Take(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
    // The focus may lie on a window inside it.
    for (uint32_t at = focus ? focus->focus : 0; at > XCB_INPUT_FOCUS_POINTER_ROOT && at != Root;) {
        if (at == window)
            return true;
        auto tree = Take(xcb_query_tree_reply(Connection, xcb_query_tree(Connection, at), nullptr));
        at = tree ? tree->parent : 0;
    }
    return false;
}

::testing::AssertionResult X11Session::WaitForFocus(uint32_t window, std::chrono::milliseconds bound)
{
    return testsupport::WaitUntil([&] { return Viewable(window) && HasFocus(window); },
                                  "the window \"" + Title(window) + "\" on the screen with the input focus",
                                  bound);
}

bool X11Session::PopupShown()
{
    // Only direct children of the root are looked at, where unmanaged pop-ups sit.
    auto tree = Take(xcb_query_tree_reply(Connection, xcb_query_tree(Connection, Root), nullptr));
    if (!tree)
        return false;
    const uint32_t type = Atom("_NET_WM_WINDOW_TYPE"), tooltip = Atom("_NET_WM_WINDOW_TYPE_TOOLTIP");
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        auto attributes = Take(xcb_get_window_attributes_reply(
            Connection, xcb_get_window_attributes(Connection, children[i]), nullptr));
        // Windows the window manager is told to leave alone (override_redirect) are the only
        // candidates.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || !attributes->override_redirect)
            continue;
        // Up to 32 atoms of the window type are read. A window with no type property gives an
        // empty list, so it counts as a pop-up.
        auto types = Take(xcb_get_property_reply(
            Connection, xcb_get_property(Connection, 0, children[i], type, XCB_ATOM_ATOM, 0, 32), nullptr));
        bool isTooltip = false;
        if (types) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(types.get()));
            const int count = xcb_get_property_value_length(types.get()) / int(sizeof(xcb_atom_t));
            isTooltip = std::find(atoms, atoms + count, tooltip) != atoms + count;
        }
        if (!isTooltip)
            return true;
    }
    return false;
}

std::vector<std::string> X11Session::VisibleTitles()
{
    std::vector<std::string> titles;
    auto tree = Take(xcb_query_tree_reply(Connection, xcb_query_tree(Connection, Root), nullptr));
    if (!tree)
        return titles;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        if (Viewable(children[i]))
            titles.push_back("\"" + Title(children[i]) + "\"");
    return titles;
}

QImage X11Session::Grab(uint32_t window)
{
    auto geometry = Take(xcb_get_geometry_reply(Connection, xcb_get_geometry(Connection, window), nullptr));
    if (!geometry)
        return {};
    auto image = Take(xcb_get_image_reply(Connection,
                                          xcb_get_image(Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                                        geometry->width, geometry->height, ~0u),
                                          nullptr));
    // Only 24- and 32-bit images are handled; shallower screens give an empty image.
    if (!image || image->depth < 24)
        return {};
    // A 24-bit Xvfb screen stores 32-bit pixels, blue first: QImage's RGB32.
    QImage shot(xcb_get_image_data(image.get()), geometry->width, geometry->height, QImage::Format_RGB32);
    // The QImage only wraps the reply's buffer, which is freed when this function returns, so a
    // deep copy is returned.
    return shot.copy();
}

void X11Session::Close(uint32_t window)
{
    // A WM_PROTOCOLS client message carrying WM_DELETE_WINDOW and a time, which is how a window
    // manager asks a window to close.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the X server delivers the event to the client that created the
    // window, not to clients that selected events on it.
    xcb_send_event(Connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    Sync();
}

void X11Session::Sync()
{
    // A request with a reply: the server answers it after every request before it.
    std::free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
}

void X11Session::TypeText(uint32_t window, const std::string& text)
{
    std::vector<uint32_t> keysyms;
    for (char c : text)
        keysyms.push_back(c == '\r' ? 0xFF0D : uint32_t(static_cast<unsigned char>(c)));
    TypeKeysyms(window, keysyms, false);
}

void X11Session::TypeCharacters(uint32_t window, const std::u32string& text)
{
    std::vector<uint32_t> keysyms;
    for (char32_t c : text)
        keysyms.push_back(c < 0x100 ? uint32_t(c) : 0x01000000u | uint32_t(c));
    TypeKeysyms(window, keysyms, true);
}

void X11Session::TypeKeysyms(uint32_t window, const std::vector<uint32_t>& keysyms, bool lend)
{
    if (window)
        xcb_set_input_focus(Connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    // Looked up once and used for every character found on the second level.
    const int shiftCode = KeyCode(0xFFE1);
    for (uint32_t sym : keysyms) {
        bool shifted = false;
        int code = KeyCode(sym, &shifted);
        // Lending only happens for TypeCharacters; TypeText skips keysyms that the keyboard has no
        // key for.
        if (!code && lend)
            code = LendKeyCode(sym);
        if (!code)
            continue;
        // Shift is pressed before the key and released after it, so the key is read at its second
        // level.
        if (shifted)
            xcb_test_fake_input(Connection, XCB_KEY_PRESS, uint8_t(shiftCode), XCB_CURRENT_TIME, XCB_NONE, 0,
                                0, 0);
        xcb_test_fake_input(Connection, XCB_KEY_PRESS, uint8_t(code), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(Connection, XCB_KEY_RELEASE, uint8_t(code), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        if (shifted)
            xcb_test_fake_input(Connection, XCB_KEY_RELEASE, uint8_t(shiftCode), XCB_CURRENT_TIME, XCB_NONE,
                                0, 0, 0);
    }
    Sync();
}

int X11Session::LendKeyCode(uint32_t keysym)
{
    const TKeyboardMap map(Connection);
    // From the last key code down: the first ones are the keyboard's keys.
    for (int k = map.Count - 1; map.Valid() && k >= 0; --k) {
        bool free = true;
        for (int level = 0; level < map.PerCode && free; ++level)
            free = map.At(k, level) == 0;
        if (!free)
            continue;
        std::vector<xcb_keysym_t> given(size_t(map.PerCode), 0);
        // Only level 0 is set, so the code types the keysym without Shift.
        given[0] = keysym;
        const int code = map.First + k;
        xcb_change_keyboard_mapping(Connection, 1, xcb_keycode_t(code), uint8_t(map.PerCode), given.data());
        // The new mapping is sent now, ahead of the key presses that use it; the code is recorded
        // so that the destructor can reset it.
        xcb_flush(Connection);
        Lent.push_back(uint8_t(code));
        return code;
    }
    return 0;
}

StopOnExit::~StopOnExit()
{
    // Kills rather than asking to quit, and waits up to 5 s for the process to end so that it is
    // reaped.
    if (Program.state() != QProcess::NotRunning) {
        Program.kill();
        Program.waitForFinished(5000);
    }
}

int X11Session::KeyCode(uint32_t keysym, bool* shifted)
{
    const TKeyboardMap map(Connection);
    // Only the first two levels are searched, and level 0 across all codes comes first, so an
    // unshifted key is always preferred to a shifted one.
    for (int level = 0; map.Valid() && level < std::min(map.PerCode, 2); ++level)
        for (int k = 0; k < map.Count; ++k)
            if (map.At(k, level) == keysym) {
                if (shifted)
                    *shifted = level == 1;
                return map.First + k;
            }
    return 0;
}

void X11Session::Key(bool press, uint32_t keysym)
{
    const int code = KeyCode(keysym);
    // A keysym the keyboard lacks is silently ignored here, and nothing is lent.
    if (!code)
        return;
    xcb_test_fake_input(Connection, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, uint8_t(code), XCB_CURRENT_TIME,
                        XCB_NONE, 0, 0, 0);
}

void X11Session::PressKey(uint32_t window, uint32_t keysym, std::initializer_list<uint32_t> modifiers)
{
    xcb_set_input_focus(Connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    // Modifiers are released in the order they were pressed, not in reverse.
    for (uint32_t modifier : modifiers)
        Key(true, modifier);
    Key(true, keysym);
    Key(false, keysym);
    for (uint32_t modifier : modifiers)
        Key(false, modifier);
    Sync();
}

void X11Session::Origin(uint32_t window, int& x, int& y)
{
    auto reply = Take(xcb_translate_coordinates_reply(
        Connection, xcb_translate_coordinates(Connection, window, Root, 0, 0), nullptr));
    x = reply ? reply->dst_x : 0;
    y = reply ? reply->dst_y : 0;
}

void X11Session::MoveMouse(uint32_t window, int x, int y)
{
    int ox = 0, oy = 0;
    Origin(window, ox, oy);
    // Motion is given relative to the root window, so the coordinates are absolute on the screen.
    xcb_test_fake_input(Connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root, int16_t(ox + x),
                        int16_t(oy + y), 0);
    Sync();
}

void X11Session::Button(bool press, int button)
{
    xcb_test_fake_input(Connection, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, uint8_t(button),
                        XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    Sync();
}

void X11Session::Click(uint32_t window, int x, int y, int button, std::initializer_list<uint32_t> modifiers)
{
    // Two clicks of a user at one place come a double-click time apart (the
    // toolkit's 400 ms, and some over); closer, the program would take the
    // second as a double click. Buttons 4 to 7 turn the wheel, which has none.
    constexpr std::chrono::milliseconds DoubleClickTime{500};
    int left = 0, top = 0;
    Origin(window, left, top);
    const auto since = std::chrono::steady_clock::now() - LastClick.At;
    // Only buttons 1 to 3 wait. For example, a second left click at the same point 100 ms after
    // the first sleeps another 400 ms.
    if (button <= 3 && LastClick.Button == button && LastClick.X == left + x && LastClick.Y == top + y &&
        since < DoubleClickTime)
        std::this_thread::sleep_for(DoubleClickTime - since);
    // The new click is stored before it is sent, with its time taken after any sleep.
    LastClick = {left + x, top + y, button, std::chrono::steady_clock::now()};
    MoveMouse(window, x, y);
    for (uint32_t modifier : modifiers)
        Key(true, modifier);
    Button(true, button);
    Button(false, button);
    for (uint32_t modifier : modifiers)
        Key(false, modifier);
    Sync();
}

void X11Session::Drag(uint32_t window, int x1, int y1, int x2, int y2,
                      std::initializer_list<uint32_t> modifiers)
{
    for (uint32_t modifier : modifiers)
        Key(true, modifier);
    MoveMouse(window, x1, y1);
    Button(true, 1);
    const int steps = 8;
    // Integer steps: from x 0 to 100 the pointer passes 12, 25, 37, and so on, and step 8 lands
    // exactly on x2.
    for (int i = 1; i <= steps; ++i)
        MoveMouse(window, x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
    Button(false, 1);
    for (uint32_t modifier : modifiers)
        Key(false, modifier);
    Sync();
}

std::string X11Session::ClipboardText()
{
    // A window of our own for the owner to put the text on.
    const xcb_window_t own = xcb_generate_id(Connection);
    // A 1x1 input-only window that is never mapped; it serves only as the requestor and the place
    // where the owner puts the property.
    xcb_create_window(Connection, XCB_COPY_FROM_PARENT, own, Root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const uint32_t property = Atom("VARNIMO_TEST_CLIPBOARD");
    xcb_convert_selection(Connection, own, Atom("CLIPBOARD"), Atom("UTF8_STRING"), property,
                          XCB_CURRENT_TIME);
    xcb_flush(Connection);
    bool answered = false, given = false;
    testsupport::WaitUntil(
        [&] {
            while (xcb_generic_event_t* event = xcb_poll_for_event(Connection)) {
                // The top bit marks events sent with SendEvent and is masked off so that such
                // notifications match too.
                if ((event->response_type & 0x7F) == XCB_SELECTION_NOTIFY) {
                    const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
                    if (notify->requestor == own) {
                        answered = true;
                        // A property of None means the owner refused the conversion, or that there
                        // is no owner.
                        given = notify->property != XCB_ATOM_NONE;
                    }
                }
                // Every event read here is freed, including unrelated ones, which are dropped.
                std::free(event);
            }
            return answered;
        },
        "the clipboard's owner to answer");
    std::string text;
    if (given) {
        auto reply = Take(xcb_get_property_reply(
            Connection, xcb_get_property(Connection, 1, own, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
            nullptr));
        if (reply)
            text.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                        size_t(xcb_get_property_value_length(reply.get())));
    }
    xcb_destroy_window(Connection, own);
    xcb_flush(Connection);
    return text;
}

} // namespace e2e
