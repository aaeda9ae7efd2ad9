"""The game's window on its X server: finding it, reading its pixels and
sending it real input through the XTEST extension."""

import json
import time

from PIL import Image
from Xlib import X, XK, display
from Xlib.ext import xtest
from Xlib.protocol import event

# The ICCCM's window states.
ICONIC_STATE = 3


class GameWindow:
    """The top-level window a program (by process id) shows on DISPLAY."""

    def __init__(self, pid, game_size, report=None):
        self.d = display.Display()
        if not self.d.query_extension("XTEST"):
            raise RuntimeError("the X server has no XTEST extension")
        self.root = self.d.screen().root
        self.pid = pid
        self.game_size = game_size
        self.report = report
        self.window = None
        self.rect = None
        self._pid_atom = self.d.intern_atom("_NET_WM_PID")

    def close(self):
        self.d.close()

    # -- finding the window -------------------------------------------------

    def _top_windows(self):
        """The root's children, and under a window manager the windows it
        put into its frames (one level down)."""
        for child in self.root.query_tree().children:
            yield child
            try:
                yield from child.query_tree().children
            except Exception:  # the window went away meanwhile
                continue

    def _own_windows(self):
        found = []
        for child in self._top_windows():
            try:
                attributes = child.get_attributes()
                if attributes.map_state != X.IsViewable:
                    continue
                prop = child.get_full_property(self._pid_atom, X.AnyPropertyType)
                if not prop or prop.value[0] != self.pid:
                    continue
                geometry = child.get_geometry()
            except Exception:  # the window went away meanwhile
                continue
            found.append((geometry.width * geometry.height, child, geometry))
        return found

    def find(self):
        """Whether the program shows a window; remembers the largest."""
        found = self._own_windows()
        if not found:
            return False
        _, window, geometry = max(found, key=lambda entry: entry[0])
        try:
            origin = window.translate_coords(self.root, 0, 0)
        except Exception:  # the window went away meanwhile
            return False
        self.window = window
        self.rect = (-origin.x, -origin.y, geometry.width, geometry.height)
        return True

    # -- the window on a desktop -------------------------------------------------

    def window_manager_running(self):
        """Whether a window manager has announced itself on the screen."""
        check = self.root.get_full_property(self.d.intern_atom("_NET_SUPPORTING_WM_CHECK"), X.AnyPropertyType)
        return bool(check and check.value)

    def state(self):
        """What the window last found is now: "iconic" (minimised), "full"
        (covering the screen), "framed" (the game's size inside a window
        manager's frame), "other", or None while there is none."""
        # A game that makes its window anew shows another one.
        shown = self.find()
        if self.window is None:
            return None
        try:
            wm_state = self.window.get_full_property(self.d.intern_atom("WM_STATE"), X.AnyPropertyType)
            if (wm_state and wm_state.value[0] == ICONIC_STATE) or not shown:
                return "iconic"
            parent = self.window.query_tree().parent
        except Exception:  # the window went away meanwhile
            return None
        screen = self.d.screen()
        x, y, w, h = self.rect
        if (x, y, w, h) == (0, 0, screen.width_in_pixels, screen.height_in_pixels):
            return "full"
        if (w, h) == tuple(self.game_size) and parent.id != self.root.id:
            return "framed"
        return "other"

    def _ask_window_manager(self, message, data):
        request = event.ClientMessage(window=self.window, client_type=self.d.intern_atom(message),
                                      data=(32, data + [0] * (5 - len(data))))
        self.root.send_event(request, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.d.sync()

    def minimise(self):
        self._ask_window_manager("WM_CHANGE_STATE", [ICONIC_STATE])

    def restore(self):
        """As a task bar or a pager does: the window shown and activated."""
        self._ask_window_manager("_NET_ACTIVE_WINDOW", [2, X.CurrentTime])

    # -- where the game's picture lies ---------------------------------------

    def _read_report(self):
        """The game's own report of its last frame, when it writes one."""
        try:
            with open(self.report, encoding="utf-8") as handle:
                return json.load(handle)
        except (TypeError, OSError, ValueError):
            return None

    def _reported(self):
        """The game's picture size and where it lies in the window, from the
        game's report; None while the report speaks of a window of another
        size (written before the window took its full size)."""
        try:
            report = self._read_report()
            (gw, gh), (x, y, w, h) = report["screen"], report["view"]
            view = (round(x), round(y), round(w), round(h))
        except (TypeError, ValueError, KeyError):
            return None
        _, _, ww, wh = self.rect
        if view[0] < 0 or view[1] < 0 or view[0] + view[2] > ww or view[1] + view[3] > wh:
            return None
        return (gw, gh), view

    def reported_items(self):
        """The items of the game's report of its last frame, each a dict with
        its "kind", its "text" or "name" and its "box" in game coordinates
        (none without a report)."""
        report = self._read_report() if self.report else None
        items = report.get("items", []) if isinstance(report, dict) else []
        return [item for item in items if isinstance(item, dict)]

    def reported_words(self):
        """The texts and the names of the buttons and panels the game's
        report lists (none without a report)."""
        return [item.get("text") or item.get("name") or "" for item in self.reported_items()]

    def view(self):
        """Where the game's picture lies in the window: as the game reports
        it, else as the platform fits a picture of the game's size (the
        limiting side spans the window, the other is rounded and centred)."""
        reported = self._reported() if self.report else None
        return reported[1] if reported else self._fitted()

    def click_view(self):
        """Where the game's own coordinates lie in the window. A report
        whose picture is of another size than the game's (a back buffer of
        the display's size with the game's picture inside) does not say."""
        reported = self._reported() if self.report else None
        if reported and tuple(reported[0]) == tuple(self.game_size):
            return reported[1]
        return self._fitted()

    def _fitted(self):
        gw, gh = self.game_size
        _, _, ww, wh = self.rect
        if ww * gh <= wh * gw:
            w, h = ww, (2 * gh * ww + gw) // (2 * gw)
        else:
            w, h = (2 * gw * wh + gh) // (2 * gh), wh
        return ((ww - w) // 2, (wh - h) // 2, w, h)

    def to_screen(self, gx, gy):
        gw, gh = self.game_size
        vx, vy, vw, vh = self.click_view()
        x, y, _, _ = self.rect
        return (x + vx + int((gx + 0.5) * vw / gw), y + vy + int((gy + 0.5) * vh / gh))

    # -- pixels ---------------------------------------------------------------

    def grab(self):
        """What the X server shows in the window now (the root window's
        pixels over the window's rectangle), as an RGB image."""
        self.find()
        x, y, w, h = self.rect
        sw, sh = self.d.screen().width_in_pixels, self.d.screen().height_in_pixels
        left, top = max(0, x), max(0, y)
        right, bottom = min(sw, x + w), min(sh, y + h)
        if right <= left or bottom <= top:
            return Image.new("RGB", (w, h))
        raw = self.root.get_image(left, top, right - left, bottom - top, X.ZPixmap, 0xFFFFFFFF)
        part = Image.frombytes("RGB", (right - left, bottom - top), raw.data, "raw", "BGRX")
        if part.size == (w, h):
            return part
        image = Image.new("RGB", (w, h))
        image.paste(part, (left - x, top - y))
        return image

    def colour_at(self, gx, gy):
        """The colour the window shows at a point of the game's picture;
        None where the point lies outside the window or the screen."""
        self.find()
        sx, sy = self.to_screen(gx, gy)
        x, y, w, h = self.rect
        screen = self.d.screen()
        if not (x <= sx < x + w and y <= sy < y + h and 0 <= sx < screen.width_in_pixels
                and 0 <= sy < screen.height_in_pixels):
            return None
        raw = self.root.get_image(sx, sy, 1, 1, X.ZPixmap, 0xFFFFFFFF)
        blue, green, red = raw.data[0], raw.data[1], raw.data[2]
        return red, green, blue

    def colour_in(self, picture, gx, gy):
        """The colour a grabbed picture of the window shows at a point of
        the game's picture; None where the point lies outside it."""
        sx, sy = self.to_screen(gx, gy)
        px, py = sx - self.rect[0], sy - self.rect[1]
        if not (0 <= px < picture.width and 0 <= py < picture.height):
            return None
        return picture.getpixel((px, py))

    # -- input ------------------------------------------------------------------

    def move(self, gx, gy):
        sx, sy = self.to_screen(gx, gy)
        xtest.fake_input(self.d, X.MotionNotify, x=sx, y=sy)
        self.d.sync()

    def click(self, gx, gy, button=1):
        self.move(gx, gy)
        time.sleep(0.05)
        xtest.fake_input(self.d, X.ButtonPress, button)
        self.d.sync()
        time.sleep(0.08)
        xtest.fake_input(self.d, X.ButtonRelease, button)
        self.d.sync()

    def focus(self):
        """Keys go to the game: the focus on its window (there is no window
        manager to give it)."""
        self.window.set_input_focus(X.RevertToPointerRoot, X.CurrentTime)
        self.d.sync()

    def blur(self):
        """The game loses the keyboard focus, as when the player turns to
        another window."""
        self.d.set_input_focus(X.NONE, X.RevertToNone, X.CurrentTime)
        self.d.sync()

    def _keycode(self, keysym):
        code = self.d.keysym_to_keycode(keysym)
        if not code:
            raise RuntimeError(f"no key for keysym {keysym:#x}")
        return code

    def _press(self, keysym, shifted=False):
        code = self._keycode(keysym)
        shift = self._keycode(XK.XK_Shift_L)
        if shifted:
            xtest.fake_input(self.d, X.KeyPress, shift)
        xtest.fake_input(self.d, X.KeyPress, code)
        self.d.sync()
        time.sleep(0.04)
        xtest.fake_input(self.d, X.KeyRelease, code)
        if shifted:
            xtest.fake_input(self.d, X.KeyRelease, shift)
        self.d.sync()
        time.sleep(0.04)

    def key(self, name):
        """A named key pressed and released: "Return", "Escape", "BackSpace"..."""
        keysym = XK.string_to_keysym(name)
        if not keysym:
            raise RuntimeError(f"unknown key name {name!r}")
        self.focus()
        self._press(keysym)

    def type(self, text):
        self.focus()
        for char in text:
            keysym = XK.string_to_keysym("space" if char == " " else char)
            if not keysym:
                raise RuntimeError(f"cannot type {char!r}")
            # The keyboard map of Xvfb has the capitals on the shifted level.
            self._press(keysym, shifted=char.isupper())
