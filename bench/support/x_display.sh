# Sourced by the benchmarks that start an Xvfb of their own.

# Prints the first display number from FIRST to LAST with neither a socket nor a lock
# file, so that no server of anyone else's is used; fails when all are taken.
free_display() {
    local n
    for n in $(seq "$1" "$2"); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            echo "$n"
            return 0
        fi
    done
    echo "no free display from :$1 to :$2" >&2
    return 1
}

# Waits up to 5 s for the socket of display number N, which a server just started.
wait_for_display() {
    local _
    for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$1" ] && return 0; sleep 0.05; done
    return 1
}
