#!/usr/bin/env python3
"""Drives the real velmora-desktop through AT-SPI as a screen reader user would, then checks the saved
pair with velmora.

Run by run_end_to_end.sh inside a D-Bus session of its own; it starts its own X server and accessibility
bus:
    drive_desktop.py VELMORA VELMORA_DESKTOP AT_SPI_BUS_LAUNCHER WORK_DIR
"""

import json
import os
import subprocess
import sys
import time

import pyatspi

# Every wait polls at this interval up to its limit; nothing sleeps for a fixed time.
POLL_SECONDS = 0.1
WAIT_SECONDS = 30.0


class Failure(Exception):
    pass


def wait_for(what, probe, seconds=WAIT_SECONDS):
    """The first true result of probe, polled until seconds have passed."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            result = probe()
        except Exception:  # an object that went away while it was read: ask again
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(POLL_SECONDS)


def walk(node):
    if node is None:
        return
    yield node
    for child in node:
        yield from walk(child)


def find(root, role=None, name=None, starts=None, showing=True):
    for node in walk(root):
        if role is not None and node.getRole() != role:
            continue
        if name is not None and node.name != name:
            continue
        if starts is not None and not node.name.startswith(starts):
            continue
        if showing and not node.getState().contains(pyatspi.STATE_SHOWING):
            continue
        return node
    return None


def find_inside(root, page, role, name):
    """The showing object of that role and name with an ancestor named page other than a tab: names such
    as "Name" are given on several pages of the editor."""
    for node in walk(root):
        if node.getRole() != role or node.name != name or not node.getState().contains(pyatspi.STATE_SHOWING):
            continue
        ancestor = node.parent
        while ancestor is not None:
            if ancestor.name == page and ancestor.getRole() != pyatspi.ROLE_PAGE_TAB:
                return node
            ancestor = ancestor.parent
    return None


def wait_find(root, what, **criteria):
    return wait_for(what, lambda: find(root(), **criteria))


def press(button):
    """Clicks the button with the pointer: an action through the bus would wait for a reply that a modal
    box it opens holds back until the box is closed."""
    wait_for("%s to be enabled" % button.name,
             lambda: button.getState().contains(pyatspi.STATE_ENABLED))
    click(button)


def row_count(table):
    return table.queryTable().nRows


def cell_text(table, row, column):
    return table.queryTable().getAccessibleAt(row, column).name


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def click(node):
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", str(extents.x + extents.width // 2), str(extents.y + extents.height // 2),
            "click", "1")


def velmora(program, *arguments):
    done = subprocess.run([program, *arguments], capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise Failure("velmora %s failed: %s%s" % (" ".join(arguments), done.stdout, done.stderr))
    return done.stdout


def check(program, folder):
    """What velmora check finds: Demo-R's lowered zone leaves keys that play nothing, which it reports."""
    done = subprocess.run([program, "check", folder], capture_output=True, text=True, check=False)
    return done.stdout


def start_x_server():
    """An X server on a display it chooses itself, so that tests running side by side never race for one."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1000x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        display = announced.readline().strip()
    if not display:
        raise Failure("Xvfb did not start")
    os.environ["DISPLAY"] = ":" + display
    return server


def start_accessibility_bus(launcher):
    # The launcher registers org.a11y.Bus on the session bus the test started; the editor finds it there.
    process = subprocess.Popen([launcher, "--launch-immediately"], stdout=subprocess.DEVNULL)
    wait_for("the accessibility bus", lambda: subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"], capture_output=True, check=False).returncode == 0)
    return process


def make_pair(program, folder):
    velmora(program, "demo", folder)
    # The demo's zones all reach G9; Demo-R's last zone is lowered so that a zone can be added after it.
    velmora(program, "set", folder, "index", "1", "2", "TopKey=100")


def use_home(home):
    """The editor and velmora keep their settings and save history in the test's own home, so that both see
    the same history and the user's is never touched."""
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    os.environ.update({
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_STATE_HOME": os.path.join(home, "state"),
        "XDG_RUNTIME_DIR": runtime,
    })


def start_editor(program, folder):
    environment = dict(os.environ)
    environment.update({
        "QT_QPA_PLATFORM": "xcb",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        "QT_ACCESSIBILITY": "1",
        "VELMORA_AUDIO": "virtual",
    })
    return subprocess.Popen([program, folder], env=environment)


def find_application(editor):
    def probe():
        if editor.poll() is not None:
            raise Failure("velmora-desktop ended with %d" % editor.returncode)
        desktop = pyatspi.Registry.getDesktop(0)
        for application in desktop:
            if application is not None and application.get_process_id() == editor.pid:
                return application
        return None
    return wait_for("velmora-desktop on the accessibility bus", probe)


def main_window(application):
    return find(application, role=pyatspi.ROLE_FRAME, showing=False)


def drive(velmora_program, desktop_program, launcher, work):
    folder = os.path.join(work, "card")
    use_home(os.path.join(work, "home"))
    make_pair(velmora_program, folder)
    findings_before = check(velmora_program, folder)
    with open(os.path.join(folder, "SAMPLE.IMG"), "rb") as data:
        data_before = data.read()
    x_server = start_x_server()
    bus = start_accessibility_bus(launcher)
    editor = start_editor(desktop_program, folder)
    try:
        application = find_application(editor)
        app = lambda: application
        multisamples = wait_find(app, "the multisample list", role=pyatspi.ROLE_TABLE, name="Multisamples")
        zones = wait_find(app, "the key-zone list", role=pyatspi.ROLE_TABLE, name="Key zones")
        samples = wait_find(app, "the sample list", role=pyatspi.ROLE_TABLE, name="Samples")
        zone_commands = wait_find(app, "the key-zone commands", role=pyatspi.ROLE_TOOL_BAR,
                                  name="Key zones commands")
        wait_for("the demo's two multisamples", lambda: row_count(multisamples) == 2)

        # Demo-L's last zone reaches G9: Add is refused with a message naming the zone.
        click(multisamples.queryTable().getAccessibleAt(0, 0))
        wait_for("Demo-L's zones", lambda: row_count(zones) == 3 and cell_text(zones, 2, 0) == "pad_C5-L")
        press(wait_find(lambda: zone_commands, "Add", role=pyatspi.ROLE_PUSH_BUTTON, name="Add"))
        refusal = wait_find(app, "the refusal", role=pyatspi.ROLE_LABEL, starts="Zone 2 of Demo-L")
        if "already reaches G9" not in refusal.name:
            raise Failure("the refusal says: " + refusal.name)
        box = refusal.parent
        press(wait_find(lambda: box, "the box's OK", role=pyatspi.ROLE_PUSH_BUTTON, name="OK"))
        wait_for("the box to go", lambda: find(application, starts="Zone 2 of Demo-L") is None)
        if editor.poll() is not None or row_count(zones) != 3:
            raise Failure("the refused Add changed the window")

        # Demo-R has room: a zone is added, then undone.
        click(multisamples.queryTable().getAccessibleAt(1, 0))
        wait_for("Demo-R's zones", lambda: row_count(zones) == 3 and cell_text(zones, 2, 0) == "pad_C5-R")
        press(find(zone_commands, role=pyatspi.ROLE_PUSH_BUTTON, name="Add"))
        wait_for("the added zone", lambda: row_count(zones) == 4)
        # The tool bar's button says the verb; its description names the step.
        undo = wait_find(app, "the Undo button", role=pyatspi.ROLE_PUSH_BUTTON, name="Undo")
        wait_for("Undo to name the step", lambda: undo.description == "Undo Add zone to Demo-R")
        press(undo)
        wait_for("the zone to be undone", lambda: row_count(zones) == 3)

        # The first sample is renamed in the editor's Sample tab.
        click(samples.queryTable().getAccessibleAt(0, 0))
        tab = wait_find(app, "the Sample tab", role=pyatspi.ROLE_PAGE_TAB, name="Sample", showing=False)
        click(tab)
        name = wait_for("the Name field of the Sample page", lambda: find_inside(application, "Sample",
                                                                                 pyatspi.ROLE_TEXT, "Name"))
        wait_for("the sample's name", lambda: name.queryText().getText(0, -1) == "sine_C3")
        click(name)
        wait_for("the Name field's focus", lambda: name.getState().contains(pyatspi.STATE_FOCUSED))
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "20", "Renamed")
        xdotool("key", "Return")
        wait_for("the renamed sample in the list", lambda: cell_text(samples, 0, 0) == "Renamed")

        # Ctrl+S saves into the open folder without a dialog; the title loses its modified mark.
        frame = main_window(application)
        wait_for("the modified mark", lambda: "*" in frame.name)
        xdotool("key", "ctrl+s")
        wait_for("the save", lambda: "*" not in frame.name)
    finally:
        editor.terminate()
        editor.wait(timeout=WAIT_SECONDS)
        for process in (bus, x_server):
            process.terminate()
            process.wait(timeout=WAIT_SECONDS)

    saved = json.loads(velmora(velmora_program, "list", folder, "samples", "--json"))["Samples"]
    names = [row["Name"] for row in saved]
    if names[0] != "Renamed" or len(names) != 4:
        raise Failure("saved samples: %s" % names)
    zones_saved = json.loads(velmora(velmora_program, "list", folder, "indices", "1", "--json"))["Indices"]
    if [zone["TopKey"] for zone in zones_saved] != [54, 66, 100]:
        raise Failure("Demo-R saved with the zones %s" % zones_saved)
    findings = check(velmora_program, folder)
    if findings != findings_before:
        raise Failure("check found %s after the save, %s before" % (findings, findings_before))
    with open(os.path.join(folder, "SAMPLE.IMG"), "rb") as data:
        if data.read() != data_before:
            raise Failure("a rename changed the sample data")


def main():
    velmora_program, desktop_program, launcher, work = sys.argv[1:5]
    try:
        drive(velmora_program, desktop_program, launcher, work)
    except Failure as failure:
        print("end-to-end: " + str(failure), file=sys.stderr)
        return 1
    print("end-to-end: refused Add, add and undo, rename, Ctrl+S and the saved pair all as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
