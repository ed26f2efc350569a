#!/usr/bin/env bash
# Faults around the game as a table of cases: its window destroyed by
# another program, exit() from a library in the middle of play, GL that
# cannot start, a display server that stops answering before a stop signal,
# display names without such a screen, video drivers that cannot start, a
# self-test whose log cannot be opened, the window's titles. Each case is its
# command and environment, the exit status, a line its log must hold and
# whether the table plays (the window shows and answers a key). Each prints
# a row: status, the line, plays. Given a second binary, every case runs on
# it too, unjudged, and its row stands beside.
#
# Usage: display_faults.sh <zarn binary> <build dir> [other zarn binary]
set -u
zarn=$(realpath "$1")
fault=$(realpath "$2")/tests/e2e_faults.so
other=""
[ -n "${3:-}" ] && other=$(realpath "$3")
# shellcheck source=lib/xserver.bash
source "$(dirname "${BASH_SOURCE[0]}")/lib/xserver.bash"
game=""
on_exit() { end_process "$game"; }

[ -f "$fault" ] || die "$fault not built"
start_xvfb 1024x768x24 || die "no Xvfb"
new_xvfb eight 640x480x8 || die "no 8-bit Xvfb"

green="srgb(0,128,0)"
grey="srgb(192,192,192)"
rows=()
runs=0

# The window answers a key: the help panel shows (grey beside the first
# column) and goes again.
answers() {
    xdotool key --window "$1" F1 && await_window_pixel "$1" 115 445 "$grey" 30 &&
        xdotool key --window "$1" F1 && await_window_pixel "$1" 115 445 "$green" 30
}

# A property's type and bytes in hex, as "TYPE 0x5a, 0x61, ...".
property_bytes() {
    xprop -id "$1" -f "$2" 8x "$2" | sed -n 's/^[A-Z_]*(\([A-Z_0-9]*\)) = /\1 /p'
}
latin1_title="STRING $(printf 'Zarn - Solit\xe4r' | od -An -tx1 -v | xargs printf '0x%s, ' | sed 's/, $//')"
utf8_title="UTF8_STRING $(printf 'Zarn - Solitär' | od -An -tx1 -v | xargs printf '0x%s, ' | sed 's/, $//')"

# once BINARY DISPLAY ACTION COMMAND...: one run of a case, its words ZARN
# replaced by BINARY, in a fresh directory $dir, on DISPLAY; sets rc, err
# and plays (yes, no, or what went wrong). Once the window shows and answers
# a key, ACTION: term (SIGTERM), close (another client destroys the window),
# exit (a preloaded library calls exit(1)), xerror (a preloaded library has
# the server refuse a request at each present, for two keys, and the game
# answers two more; then SIGTERM), freeze (the display server
# stopped, then SIGTERM), titles (the window's titles read, then SIGTERM); or
# none, for a start that shows no window.
once() {
    local binary=$1 on=$2 action=$3 word command=() id
    shift 3
    for word in "$@"; do command+=("${word/#ZARN/$binary}"); done
    dir="$work/run$((++runs))"
    mkdir -p "$dir"
    (cd "$dir" && DISPLAY=$on FAULT_EXIT_FILE="$dir/exit-now" FAULT_X_ERROR_FILE="$dir/x-error-now" exec "${command[@]}" >"$dir.out" 2>"$dir.err") &
    game=$!
    plays=no
    titles=""
    if [ "$action" != none ]; then
        if ! id=$(DISPLAY=$on game_window 60 "$game"); then
            plays="no window"
        elif ! DISPLAY=$on answers "$id"; then
            plays="no answer"
        else
            plays=yes
            case $action in
            term) kill -TERM "$game" ;;
            close) DISPLAY=$on xdotool windowclose "$id" ;;
            exit)
                touch "$dir/exit-now"
                DISPLAY=$on xdotool key --window "$id" F1
                ;;
            xerror)
                touch "$dir/x-error-now"
                DISPLAY=$on answers "$id" || plays="no answer after the errors"
                rm "$dir/x-error-now"
                DISPLAY=$on answers "$id" || plays="no answer after the errors"
                kill -TERM "$game"
                ;;
            freeze)
                # shellcheck disable=SC2154  # new_xvfb sets it
                kill -STOP "$frozen_pid"
                kill -TERM "$game"
                ;;
            titles)
                titles="$(DISPLAY=$on property_bytes "$id" WM_NAME) / $(DISPLAY=$on property_bytes "$id" _NET_WM_NAME)"
                kill -TERM "$game"
                ;;
            esac
        fi
    fi
    # A game that still runs 20 s on is a row of its own; one that hangs on
    # a stopped server would not end on SIGTERM.
    if ! await_exit "$game" 20; then
        status=124
        kill -KILL "$game" 2>/dev/null
        wait "$game" 2>/dev/null
    fi
    game=""
    [ "$action" = freeze ] && kill -CONT "$frozen_pid"
    rc=$status
    err=$(cat "$dir.err")
}

# The line of the log shown in a row: the first that matches PATTERN, else
# the first of the game's own (INFO:), else the first there is.
row_line() {
    local line=""
    [ -n "$1" ] && line=$(grep -Em1 -- "$1" <<<"$err")
    [ -n "$line" ] || line=$(grep -m1 '^INFO: ' <<<"$err")
    [ -n "$line" ] || line=$(head -1 <<<"$err")
    line=${line#INFO: }
    echo "${line:0:90}"
}

# The end of each title as read: "ä" is 0xe4 in Latin-1, 0xc3, 0xa4 in UTF-8.
titles_shown() {
    local legacy=${titles%% / *} utf8=${titles##* / }
    echo "WM_NAME ${legacy%% *} ...${legacy: -16}; _NET_WM_NAME ${utf8%% *} ...${utf8: -16}"
}

# case NAME STATUS PATTERN PLAYS DISPLAY ACTION COMMAND...: runs the case and
# judges it; PATTERN, if not empty, must match a line of the log; PLAYS is
# yes or no. A verdict file v.log, where the command names one, must hold
# the verdict after status 0 and be absent otherwise.
# shellcheck disable=SC2154  # failures is checks.bash's
case_() {
    local name=$1 want=$2 pattern=$3 want_plays=$4 on=$5 action=$6 before=$failures
    shift 6
    local wants_log=no
    [[ " $* " == *" v.log "* ]] && wants_log=yes
    if [ -n "$other" ]; then
        once "$other" "$on" "$action" "$@"
        local other_row
        other_row=$(printf '%4s | %-3s | %s' "$rc" "${plays:0:3}" "$(row_line "$pattern")")
        [ -n "$titles" ] && other_row="$other_row$(titles_shown)"
    fi
    once "$zarn" "$on" "$action" "$@"
    [ "$rc" = "$want" ] || fail "$name: exit $rc, expected $want; log: $err"
    if [ -n "$pattern" ] && ! grep -Eq -- "$pattern" <<<"$err"; then
        fail "$name: no log line matching '$pattern'; log: $err"
    fi
    grep -Eqi 'sanitizer|segmentation|core dumped|terminate called|X Error of failed request' <<<"$err" &&
        fail "$name: crashed or ended by Xlib: $err"
    [ "$plays" = "$want_plays" ] || fail "$name: plays: $plays, expected $want_plays"
    if [ "$action" = xerror ] && [ "$(grep -c 'X error' <<<"$err")" != 1 ]; then
        fail "$name: the errors not said once: $err"
    fi
    if [ "$wants_log" = yes ]; then
        if [ "$want" = 0 ]; then
            printf 'Zarn Test mode: passed\n' | cmp -s - "$dir/v.log" || fail "$name: no verdict in v.log"
        elif [ -e "$dir/v.log" ]; then
            fail "$name: v.log written"
        fi
    fi
    if [ "$action" = titles ] && [ "$titles" != "$latin1_title / $utf8_title" ]; then
        fail "$name: titles '$titles', expected '$latin1_title / $utf8_title'"
    fi
    [ "$failures" -eq "$before" ] && ok "$name"
    local row
    row=$(printf '%4s | %-3s | %s' "$rc" "${plays:0:3}" "$(row_line "$pattern")")
    [ -n "$titles" ] && row="$row$(titles_shown)"
    if [ -n "$other" ]; then
        rows+=("$(printf '%s\n    before: %s\n    after:  %s' "$name" "$other_row" "$row")")
    else
        rows+=("$(printf '%s\n    %s' "$name" "$row")")
    fi
}

the_game=(env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy ZARN)
selftest=(env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy ZARN --testmode --log v.log)
# shellcheck disable=SC2016  # expanded by the shell that runs it
in_address_space=(bash -c 'ulimit -v 256000; exec "$@"' -)
# Descriptors 0 to 4 only, whatever else the test runner left open.
# shellcheck disable=SC2016  # expanded by the shell that runs it
five_descriptors=(bash -c 'for fd in /proc/$$/fd/*; do n=${fd##*/}; [ "$n" -gt 2 ] && eval "exec $n>&-"; done
ulimit -n 5; exec "$@"' -)
no_gl_drivers=(env LIBGL_DRIVERS_PATH=/nonexistent)
indirect_gl=(env LIBGL_ALWAYS_INDIRECT=1)

# --- X errors and exits the game did not cause ---------------------------------
case_ "the game, its titles read" 0 "" yes "$DISPLAY" titles "${the_game[@]}"
case_ "another program destroys the window (xdotool windowclose)" 1 \
    "^INFO: Window: another program destroyed the game's window$" yes "$DISPLAY" close "${the_game[@]}"
case_ "exit(1) from a library during play" 1 "" yes "$DISPLAY" exit env LD_PRELOAD="$fault" "${the_game[@]}"
case_ "X errors a library's requests raise during play" 0 "^INFO: Window: X error BadPixmap .*; the game goes on$" \
    yes "$DISPLAY" xerror env LD_PRELOAD="$fault" "${the_game[@]}"

# --- GL that cannot start: the software renderer ----------------------------------
case_ "GL drivers missing (LIBGL_DRIVERS_PATH=/nonexistent)" 0 "" yes "$DISPLAY" term \
    "${no_gl_drivers[@]}" "${the_game[@]}"
case_ "indirect GL refused (LIBGL_ALWAYS_INDIRECT=1)" 0 "" yes "$DISPLAY" term "${indirect_gl[@]}" "${the_game[@]}"
case_ "address space of 256000 KiB (ulimit -v)" 0 "" yes "$DISPLAY" term "${in_address_space[@]}" "${the_game[@]}"
case_ "self-test, GL drivers missing" 0 "^INFO: Test mode: passed$" no "$DISPLAY" none \
    "${no_gl_drivers[@]}" "${selftest[@]}"
case_ "self-test, indirect GL refused" 0 "^INFO: Test mode: passed$" no "$DISPLAY" none \
    "${indirect_gl[@]}" "${selftest[@]}"
case_ "self-test, address space of 256000 KiB" 0 "^INFO: Test mode: passed$" no "$DISPLAY" none \
    "${in_address_space[@]}" "${selftest[@]}"
# shellcheck disable=SC2154  # new_xvfb sets it
case_ "neither renderer (an 8-bit display)" 1 "^INFO: Renderer: accelerated: .+; software: .+$" no \
    "$eight_display" none "${the_game[@]}"

# --- A stop while the display server does not answer -----------------------------
new_xvfb frozen 1024x768x24 || die "no Xvfb to stop"
# shellcheck disable=SC2154  # new_xvfb sets it
case_ "SIGTERM while the display server is stopped (kill -STOP)" 0 "" yes "$frozen_display" freeze \
    "${the_game[@]}"

# --- Display names and video drivers that cannot be used ---------------------------
for screen in -100000 -1 4294967295; do
    case_ "DISPLAY=:N.$screen" 1 "^INFO: Window: the display .* has no such screen$" no "$DISPLAY.$screen" none \
        "${the_game[@]}"
done
case_ "self-test, DISPLAY=:N.-1" 1 "^INFO: Window: the display .* has no such screen$" no "$DISPLAY.-1" none \
    "${selftest[@]}"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
for driver in foo KMSDRM wayland; do
    case_ "SDL_VIDEODRIVER=$driver" 1 "^INFO: Window: no video driver: .+$" no "$DISPLAY" none \
        env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/runtime" SDL_VIDEODRIVER="$driver" SDL_AUDIODRIVER=dummy ZARN
done

# --- A self-test whose log cannot be opened -----------------------------------------
# The display's connection takes the last but one.
case_ "self-test, 5 descriptors (ulimit -n 5)" 1 "^INFO: Log file: v.log: Too many open files$" no "$DISPLAY" none \
    "${five_descriptors[@]}" "${selftest[@]}"

echo
echo "case"
echo "    status | plays | line"
printf '%s\n' "${rows[@]}"
finish "(${#rows[@]} cases)"
