# Shared by the scripts that read a real window over AT-SPI: a session bus of our own with the
# accessibility bus beside it. Source it after xvfb_session.sh (it writes into $work).

bus_launcher=/usr/libexec/at-spi-bus-launcher

# skip_without_accessibility_bus: exit 77 (skipped) without a D-Bus daemon, the AT-SPI bus
# launcher or Python's Atspi, which the readers use.
skip_without_accessibility_bus() {
    if ! command -v dbus-daemon >/dev/null || [ ! -x "$bus_launcher" ] ||
        ! /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
        echo "SKIPPED: dbus-daemon, at-spi2-core or gir1.2-atspi-2.0 is not installed" \
            "(scripts/install-deps.sh test installs them)"
        exit 77
    fi
}

# start_accessibility_bus: both buses started, DBUS_SESSION_BUS_ADDRESS exported; they end
# with stop_accessibility_bus, or with the shell should it be killed before its EXIT trap runs.
start_accessibility_bus() {
    local address_file=$work/bus-address i
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$address_file" \
        >/dev/null 2>&1 &
    SESSION_BUS_PID=$!
    for i in $(seq 1 100); do
        [ -s "$address_file" ] && break
        sleep 0.05
    done
    [ -s "$address_file" ] || return 1
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address_file")
    export DBUS_SESSION_BUS_ADDRESS
    "$bus_launcher" --launch-immediately >"$work/bus-launcher.log" 2>&1 &
    BUS_LAUNCHER_PID=$!
    (
        while kill -0 $$ 2>/dev/null; do sleep 1; done
        kill "$BUS_LAUNCHER_PID" "$SESSION_BUS_PID" 2>/dev/null
    ) >/dev/null 2>&1 &
    BUS_WATCHDOG_PID=$!
}

stop_accessibility_bus() {
    local pid
    for pid in "${BUS_LAUNCHER_PID:-}" "${SESSION_BUS_PID:-}" "${BUS_WATCHDOG_PID:-}"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
