"""The few Xlib calls the harness needs that no command-line tool does well.

xdotool cannot match the UTF-8 window names that SDL sets, cannot send the
window manager's close request, moves the pointer by warping it (see
move_pointer), and a key held for "a few frames" must be
timed against the game's real frame rate (it swaps a thousand times a second
under Xvfb), which is what the Damage counter is for.
"""

import ctypes
import ctypes.util
import select
import time

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
try:
    _xdamage = ctypes.CDLL(ctypes.util.find_library("Xdamage") or "libXdamage.so.1")
except OSError:
    _xdamage = None

_Display = ctypes.c_void_p
_Window = ctypes.c_ulong
_Atom = ctypes.c_ulong

_x11.XOpenDisplay.restype = _Display
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XCloseDisplay.argtypes = [_Display]
_x11.XDefaultRootWindow.restype = _Window
_x11.XDefaultRootWindow.argtypes = [_Display]
_x11.XInternAtom.restype = _Atom
_x11.XInternAtom.argtypes = [_Display, ctypes.c_char_p, ctypes.c_int]
_x11.XQueryTree.argtypes = [
    _Display,
    _Window,
    ctypes.POINTER(_Window),
    ctypes.POINTER(_Window),
    ctypes.POINTER(ctypes.POINTER(_Window)),
    ctypes.POINTER(ctypes.c_uint),
]
_x11.XFree.argtypes = [ctypes.c_void_p]
_x11.XGetWindowProperty.argtypes = [
    _Display,
    _Window,
    _Atom,
    ctypes.c_long,
    ctypes.c_long,
    ctypes.c_int,
    _Atom,
    ctypes.POINTER(_Atom),
    ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_void_p),
]
_x11.XSendEvent.argtypes = [_Display, _Window, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
_x11.XFlush.argtypes = [_Display]
_x11.XSync.argtypes = [_Display, ctypes.c_int]
_x11.XPending.argtypes = [_Display]
_x11.XNextEvent.argtypes = [_Display, ctypes.c_void_p]
_x11.XConnectionNumber.argtypes = [_Display]
_x11.XStringToKeysym.restype = ctypes.c_ulong
_x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
_x11.XKeysymToKeycode.restype = ctypes.c_ubyte
_x11.XKeysymToKeycode.argtypes = [_Display, ctypes.c_ulong]
_x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
_x11.XTranslateCoordinates.argtypes = [
    _Display,
    _Window,
    _Window,
    ctypes.c_int,
    ctypes.c_int,
    ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(_Window),
]
_x11.XDestroyWindow.argtypes = [_Display, _Window]
_x11.XSetInputFocus.argtypes = [_Display, _Window, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeButtonEvent.argtypes = [_Display, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeKeyEvent.argtypes = [_Display, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeMotionEvent.argtypes = [_Display, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]

if _xdamage is not None:
    _xdamage.XDamageQueryExtension.argtypes = [
        _Display,
        ctypes.POINTER(ctypes.c_int),
        ctypes.POINTER(ctypes.c_int),
    ]
    _xdamage.XDamageCreate.restype = ctypes.c_ulong
    _xdamage.XDamageCreate.argtypes = [_Display, _Window, ctypes.c_int]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int),
        ("y", ctypes.c_int),
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("border_width", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p),
        ("root", _Window),
        ("class_", ctypes.c_int),
        ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int),
        ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int),
        ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", _Display),
        ("window", _Window),
        ("message_type", _Atom),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


_x11.XGetWindowAttributes.argtypes = [_Display, _Window, ctypes.POINTER(_XWindowAttributes)]

# A window that vanishes between listing and asking (a message box being
# dismissed) must not end the harness: Xlib's default handler exits.
_ERROR_HANDLER_TYPE = ctypes.CFUNCTYPE(ctypes.c_int, _Display, ctypes.c_void_p)
_ignore_errors = _ERROR_HANDLER_TYPE(lambda display, event: 0)
_x11.XSetErrorHandler(ctypes.cast(_ignore_errors, ctypes.c_void_p))

CLIENT_MESSAGE = 33
IS_VIEWABLE = 2


class Window:
    def __init__(self, wid, name, x, y, width, height, viewable, pid):
        self.id = wid
        self.name = name
        self.x, self.y, self.width, self.height = x, y, width, height
        self.viewable = viewable
        self.pid = pid

    def __repr__(self):
        return "<window 0x%x %r %dx%d+%d+%d%s>" % (
            self.id,
            self.name,
            self.width,
            self.height,
            self.x,
            self.y,
            "" if self.viewable else " unmapped",
        )


class Display:
    def __init__(self, name):
        self.dpy = _x11.XOpenDisplay(name.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display %s" % name)
        self.root = _x11.XDefaultRootWindow(self.dpy)
        self._atoms = {}
        self._damage_event = None

    def close(self):
        if self.dpy:
            _x11.XCloseDisplay(self.dpy)
            self.dpy = None

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = _x11.XInternAtom(self.dpy, name.encode(), 0)
        return self._atoms[name]

    def _property(self, wid, name):
        actual_type = _Atom()
        actual_format = ctypes.c_int()
        count = ctypes.c_ulong()
        after = ctypes.c_ulong()
        data = ctypes.c_void_p()
        status = _x11.XGetWindowProperty(
            self.dpy,
            wid,
            self.atom(name),
            0,
            4096,
            0,
            0,  # AnyPropertyType
            ctypes.byref(actual_type),
            ctypes.byref(actual_format),
            ctypes.byref(count),
            ctypes.byref(after),
            ctypes.byref(data),
        )
        if status != 0 or not data.value:
            return None
        try:
            if actual_format.value == 8:
                return ctypes.string_at(data.value, count.value)
            if actual_format.value == 32:
                return list((ctypes.c_ulong * count.value).from_address(data.value))
            return None
        finally:
            _x11.XFree(data)

    def _children(self, wid):
        root = _Window()
        parent = _Window()
        children = ctypes.POINTER(_Window)()
        count = ctypes.c_uint()
        if not _x11.XQueryTree(
            self.dpy, wid, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count)
        ):
            return []
        ids = [children[i] for i in range(count.value)]
        if children:
            _x11.XFree(children)
        return ids

    def _window(self, wid):
        attrs = _XWindowAttributes()
        if not _x11.XGetWindowAttributes(self.dpy, wid, ctypes.byref(attrs)):
            return None
        raw = self._property(wid, "_NET_WM_NAME") or self._property(wid, "WM_NAME")
        name = raw.decode("utf-8", "replace") if isinstance(raw, bytes) else None
        pid = self._property(wid, "_NET_WM_PID")
        x, y = ctypes.c_int(), ctypes.c_int()
        child = _Window()
        # Where its drawing area lies on the screen: a window manager puts
        # the window into a frame of its own, so the attributes' x and y are
        # relative to that frame.
        if not _x11.XTranslateCoordinates(self.dpy, wid, self.root, 0, 0, ctypes.byref(x), ctypes.byref(y), ctypes.byref(child)):
            return None
        return Window(wid, name, x.value, y.value, attrs.width, attrs.height, attrs.map_state == IS_VIEWABLE,
                      pid[0] if pid else None)

    def windows(self):
        """The applications' windows, bottom first: the named children of the
        root, or under a window manager the named windows inside its frames."""
        found = []

        def visit(wid, depth):
            window = self._window(wid)
            if window is None:
                return
            if window.name is not None:
                found.append(window)
            elif depth < 3:
                for child in self._children(wid):
                    visit(child, depth + 1)

        for wid in self._children(self.root):
            visit(wid, 1)
        return found

    def has_window_manager(self):
        return self._property(self.root, "_NET_SUPPORTING_WM_CHECK") is not None

    def destroy_window(self, wid):
        """What a misbehaving client can do to any window."""
        _x11.XDestroyWindow(self.dpy, wid)
        _x11.XSync(self.dpy, 0)

    def sync(self):
        """Waits until the server has handled every request made so far."""
        _x11.XSync(self.dpy, 0)

    def focus(self, wid):
        """Gives the keyboard focus to the window (the root window: to none of the games)."""
        _x11.XSetInputFocus(self.dpy, wid, 1, 0)  # RevertToPointerRoot, CurrentTime
        _x11.XFlush(self.dpy)

    def button(self, down, number=1):
        _xtst.XTestFakeButtonEvent(self.dpy, number, 1 if down else 0, 0)
        _x11.XFlush(self.dpy)

    def close_window(self, wid):
        """What a window manager sends when the player closes a window."""
        event = _XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = wid
        event.xclient.message_type = self.atom("WM_PROTOCOLS")
        event.xclient.format = 32
        event.xclient.data[0] = self.atom("WM_DELETE_WINDOW")
        event.xclient.data[1] = 0  # CurrentTime
        _x11.XSendEvent(self.dpy, wid, 0, 0, ctypes.byref(event))
        _x11.XSync(self.dpy, 0)

    def move_pointer(self, x, y):
        """Pointer motion as a mouse makes it. xdotool's mousemove warps the
        pointer instead, which SDL's cached global mouse position never sees."""
        _xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        _x11.XFlush(self.dpy)

    def key(self, keysym, down):
        code = _x11.XKeysymToKeycode(self.dpy, _x11.XStringToKeysym(keysym.encode()))
        _xtst.XTestFakeKeyEvent(self.dpy, code, 1 if down else 0, 0)
        _x11.XFlush(self.dpy)

    def watch_frames(self, wid):
        """Counts the buffer swaps of a window from now on (each one damages it)."""
        if _xdamage is None:
            return False
        event_base = ctypes.c_int()
        error_base = ctypes.c_int()
        if not _xdamage.XDamageQueryExtension(self.dpy, ctypes.byref(event_base), ctypes.byref(error_base)):
            return False
        self._damage_event = event_base.value
        _xdamage.XDamageCreate(self.dpy, wid, 0)  # XDamageReportRawRectangles
        _x11.XSync(self.dpy, 0)
        self.drain_frames()
        return True

    def drain_frames(self):
        """Damage events waiting, counted and removed."""
        count = 0
        event = _XEvent()
        while _x11.XPending(self.dpy):
            _x11.XNextEvent(self.dpy, ctypes.byref(event))
            if event.type == self._damage_event:
                count += 1
        return count

    def wait_frames(self, frames, limit):
        """Waits until the watched window was drawn `frames` more times; False at the time limit."""
        deadline = time.monotonic() + limit
        seen = 0
        fd = _x11.XConnectionNumber(self.dpy)
        while True:
            seen += self.drain_frames()
            if seen >= frames:
                return True
            left = deadline - time.monotonic()
            if left <= 0:
                return False
            select.select([fd], [], [], min(left, 0.05))
