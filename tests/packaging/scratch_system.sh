# A scratch Debian system to install packages into with the real dpkg: `dpkg --root` unpacks
# there and runs the maintainer scripts chrooted into it, so the scripts (sh, coreutils,
# getent, addgroup, dpkg-statoverride) and their libraries are copied in from this machine,
# with its user and group files; nothing of this machine is changed.
#   source scratch_system.sh; make_scratch_system DIR; scratch_dpkg DIR ARGS...

# The packages whose files a maintainer script may use: Essential ones, and adduser.
scratch_packages=(dash coreutils findutils grep sed diffutils libc-bin dpkg perl-base adduser passwd)
# Single programs the tests run in it: setpriv runs a command as another user.
scratch_programs=(usr/bin/setpriv)

make_scratch_system() {
    local root=$1 list
    list=$(mktemp)
    mkdir -p "$root/usr/bin" "$root/usr/sbin" "$root/usr/lib" "$root/usr/lib64" "$root/etc" \
        "$root/tmp" "$root/run" "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" \
        "$root/var/lib/dpkg/triggers" "$root/var/log"
    # Debian 12 merges /bin, /sbin and /lib into /usr.
    for link in bin sbin lib lib64; do ln -s "usr/$link" "$root/$link"; done
    touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
    dpkg -L "${scratch_packages[@]}" | grep -v -e '^/usr/share/doc/' -e '^/usr/share/man/' \
        -e '^/usr/share/locale/' | sort -u | while IFS= read -r file; do
        # Folders, and links to folders such as /lib, are made by unpacking their files.
        if [ ! -d "$file" ] && { [ -f "$file" ] || [ -L "$file" ]; }; then echo "${file#/}"; fi
    done >"$list"
    printf '%s\n' "${scratch_programs[@]}" >>"$list"
    # The libraries the copied programs load.
    # (ldd fails on scripts, which need no libraries.)
    { sed -n 's|^\(usr/s\?bin/.*\)|/\1|p' "$list" | xargs -r ldd 2>/dev/null || true; } |
        grep -o '/[^ :]*\.so[^ :]*' | sort -u | while IFS= read -r lib; do
        if [ -e "$lib" ]; then
            echo "${lib#/}"
            readlink -f "$lib" | sed 's|^/||'
        fi
    done >>"$list"
    tar -C / -cf - -T "$list" 2>/dev/null | tar -C "$root" --keep-directory-symlink -xf -
    ln -sf dash "$root/usr/bin/sh"
    mkdir -p "$root/dev"
    mknod -m 666 "$root/dev/null" c 1 3 2>/dev/null || touch "$root/dev/null"
    for file in passwd group shadow gshadow nsswitch.conf login.defs adduser.conf; do
        if [ -e "/etc/$file" ]; then cp -a "/etc/$file" "$root/etc/"; fi
    done
    rm -f "$list"
}

# dpkg on the scratch system. Dependencies are not there (the scratch system holds no Qt):
# they are ignored, as the layout and the scripts are what is tried here.
scratch_dpkg() {
    local root=$1
    shift
    dpkg --root="$root" --force-depends --force-unsafe-io --log=/dev/null "$@"
}
