# Sourced by the entry scripts: makes sure the named Debian packages are
# installed, installing them when we are root with apt-get, and otherwise
# telling the user the one line to run.
#
#   ensure_packages cmake g++ ninja-build ... || exit 1

ensure_packages() {
    local missing=() pkg status
    for pkg in "$@"; do
        status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
        case "$status" in
            *" installed") ;;
            *) missing+=("$pkg") ;;
        esac
    done
    [ "${#missing[@]}" -eq 0 ] && return 0

    if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
        echo "Installing missing packages: ${missing[*]}" >&2
        # Keep apt from asking anything: CI has no terminal.
        export DEBIAN_FRONTEND=noninteractive
        if ! apt-get update -qq >&2 \
            || ! apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2; then
            echo "error: could not install: ${missing[*]}" >&2
            return 1
        fi
        return 0
    fi

    echo "error: missing packages. Install them with:" >&2
    echo "apt-get install ${missing[*]}" >&2
    return 1
}
