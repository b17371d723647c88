#!/usr/bin/env bash
# The keyboard exam in a desktop of its own: a session bus, on which the
# accessibility bus and its registry start when first asked for; the script
# starts the virtual screen, the window manager and the program.
# Debian's own Python, which has pyatspi (python3-pyatspi), runs the script.
# Arguments: the program, the folder of the sample bank.
set -euo pipefail
here=$(dirname "$0")
exec dbus-run-session -- /usr/bin/python3 "$here/exam_by_keyboard.py" "$@"
