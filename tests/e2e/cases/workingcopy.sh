# The real program where the kernel's own tests cannot see whose file is at the working copy's
# name (a bind mount, a FUSE view, root in a shared directory), under limits, with a lease
# refused as a network file system refuses it, and while another process swaps names at the
# end. Every file that is not the program's own keeps its bytes, owner and names.

# owned_tree_state: tree_state with each entry's owner.
owned_tree_state() {
    tree_state
    find . -mindepth 1 -printf '%p %u\n' | sort
}

# someone_elses_database PATH: a database with the engine's header and other content.
someone_elses_database() {
    sqlite3 "$1" "CREATE TABLE jegyzet(szoveg TEXT); INSERT INTO jegyzet VALUES('Valaki adatai');"
}

# refused_start COMMAND...: the start shows its message box, is answered, and ends with 1.
refused_start() {
    "$@" & pid=$!
    local box
    box=$(wait_window '^Tarnivel$') || { echo "    no message box" >&2; return 1; }
    press "$box" Return
    wait_gone "$pid"
    check "exit status 1 (was $status)" test "$status" = 1
}

# ended_with_line LINE COMMAND...: the start ends by itself with status 1 and that line on
# stderr, within 30 seconds, leaving the start directory (a user's file in it) as it was.
ended_with_line() {
    local line=$1
    shift
    echo "A felhasználó jegyzetei" >jegyzet.txt
    local before errors
    before=$(owned_tree_state)
    errors=$(timeout 30 "$@" 2>&1 >/dev/null)
    status=$?
    check "exit status 1 (was $status: $errors)" test "$status" = 1 || return 1
    check "the line says: $line" grep -q "$line" <<<"$errors" || return 1
    check "the start directory as it was" test "$(owned_tree_state)" = "$before" || return 1
    rm jegyzet.txt
}

# Runs the command after it as the unprivileged user, in this directory.
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups env -u XDG_RUNTIME_DIR)

sanitized() {
    ldd "$program" | grep -q libasan
}

case_bind_mounted_file_left_alone() {
    [ "$(id -u)" = 0 ] || { cannot_check "a bind mount needs root"; return; }
    echo "A felhasználó jegyzetei" >Tarnivel.db
    mkdir other
    someone_elses_database other/data.db
    local before
    before=$(owned_tree_state)
    refused_start unshare --mount --propagation private \
        sh -c 'mount --bind other/data.db Tarnivel.db && exec "$0"' "$program" || return 1
    check "every file as it was" test "$(owned_tree_state)" = "$before"
}

case_fuse_view_with_a_holder_on_the_backing_path() {
    command -v bindfs >/dev/null || { cannot_check "bindfs is not installed"; return; }
    mkdir backing view
    someone_elses_database backing/Tarnivel.db
    sh -c 'exec 3<>backing/Tarnivel.db; exec sleep 60' & local holder=$!
    bindfs backing view || { kill "$holder"; cannot_check "bindfs could not mount here"; return; }
    local before
    before=$(cd backing && owned_tree_state)
    (cd view && refused_start "$program")
    local refused=$?
    fusermount3 -uz view
    kill "$holder"
    [ "$refused" = 0 ] || return 1
    check "every file as it was" test "$(cd backing && owned_tree_state)" = "$before"
}

case_other_users_file_in_a_sticky_directory() {
    [ "$(id -u)" = 0 ] || { cannot_check "another user's file needs root"; return; }
    mkdir shared
    chmod 1777 shared
    head -c 700000 "$database" >shared/Tarnivel.db
    chown 65534:65534 shared/Tarnivel.db
    local before
    before=$(owned_tree_state)
    (cd shared && refused_start "$program") || return 1
    check "every file as it was" test "$(owned_tree_state)" = "$before"
}

# A lease that a network file system refuses for want of a delegation does not stop the start.
case_lease_refused_as_on_a_network_file_system() {
    local library
    library="$(dirname "$program")/../tests/store/libstore_test_lease_refusal.so"
    [ -f "$library" ] || { cannot_check "the lease-refusing library is not built"; return; }
    head -c 500000 "$database" >Tarnivel.db
    runs_and_ends_cleanly env LD_PRELOAD="$library" TARNIVEL_TEST_LEASE=server \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$program" \
        || return 1
    check "working copy removed" test -z "$(ls -A)"
}

case_file_size_limit_below_the_database() {
    echo "A felhasználó jegyzetei" >jegyzet.txt
    local before
    before=$(owned_tree_state)
    refused_start bash -c 'ulimit -f 500; exec "$0"' "$program" || return 1
    check "no copy left, the user's file as it was" test "$(owned_tree_state)" = "$before" \
        || return 1
    head -c 300000 "$database" >Tarnivel.db
    refused_start bash -c 'ulimit -f 500; exec "$0"' "$program" || return 1
    check "the stale copy of ours gone too" test "$(owned_tree_state)" = "$before"
}

# Limits on threads count per user, and root is exempt: the start runs as nobody. Each start
# either ends by itself with its line, or comes up and ends normally.
case_thread_limits() {
    [ "$(id -u)" = 0 ] || { cannot_check "starting as another user needs root"; return; }
    chmod o+x "$workdir"
    chmod 1777 .
    ended_with_line 'no thread could be started' \
        "${as_nobody[@]}" bash -c 'ulimit -u 2; exec "$0"' "$program" || return 1
    local n
    for n in 4 6 8 10 12; do
        "${as_nobody[@]}" bash -c 'ulimit -u "$1"; exec "$0"' "$program" "$n" 2>../threads.err &
        pid=$!
        local shown=""
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            xdotool search --onlyvisible --name "$main_window" >/dev/null 2>&1 && { shown=1; break; }
            sleep 0.1
        done
        if [ -n "$shown" ]; then
            window=$(wait_window "$main_window") || return 1
            sleep 0.5
            end_with_yes || return 1
            check "ulimit -u $n: exit status 0 (was $status)" test "$status" = 0 || return 1
        else
            wait_gone "$pid" 5 || { echo "    ulimit -u $n: neither a window nor an end" >&2; return 1; }
            check "ulimit -u $n: status 1 (was $status)" test "$status" = 1 || return 1
            check "ulimit -u $n: its line" grep -q 'no thread could be started' ../threads.err \
                || return 1
        fi
        check "ulimit -u $n: nothing left" test -z "$(ls -A)" || return 1
    done
}

case_descriptor_limit() {
    ended_with_line 'too few file descriptors' bash -c 'ulimit -n 12; exec "$0"' "$program"
}

# The sanitizers reserve more address space than any such limit allows.
case_memory_limit() {
    sanitized && { echo "    the sanitizers' build cannot run under an address-space limit" >&2; return 0; }
    ended_with_line 'out of memory' bash -c 'ulimit -v 300000; exec "$0"' "$program"
}

# Another process swaps the copy's name with another file's over and over while the program
# ends; the other file keeps its bytes under one of the two names.
case_exit_while_names_are_exchanged() {
    local racer='
import ctypes, sys
libc = ctypes.CDLL(None, use_errno=True)
print("ready", flush=True)
while True:
    libc.renameat2(-100, b"Tarnivel.db", -100, b"notes.txt", 2)
'
    local run
    for run in 1 2 3; do
        echo "Valaki jegyzetei" >notes.txt
        start_main || return 1
        python3 -c "$racer" >/dev/null & local swapper=$!
        sleep 0.2
        end_with_yes
        kill "$swapper"
        wait "$swapper" 2>/dev/null
        check "exit status 0 (was $status)" test "$status" = 0 || return 1
        check "the other file kept" sh -c 'grep -qx "Valaki jegyzetei" notes.txt 2>/dev/null ||
            grep -qx "Valaki jegyzetei" Tarnivel.db 2>/dev/null' || return 1
        rm -f notes.txt Tarnivel.db
        check "nothing else left" test -z "$(ls -A)" || return 1
    done
}
