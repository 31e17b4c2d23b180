# SPDX-License-Identifier: MIT
# Sourced by the scripts of tools/ (not run): Debian packages installed when
# missing, and the number of jobs a build or test run takes.
#
#   zomo_missing_packages LIST.txt...  the packages the lists name (one a
#                                      line, # for comments) that are not
#                                      installed, one a line
#   zomo_apt_install PACKAGE...        installs them from Debian: as root,
#                                      through sudo where the script is not
#                                      root and sudo exists, else it stops
#                                      and says what to install
#   zomo_install_packages LIST.txt...  both, saying in a line what it installs
#   zomo_jobs                          ZOMO_JOBS, or one job a processor

zomo_missing_packages() {
  local packages=() package
  mapfile -t packages < <(grep -hvE '^[[:space:]]*(#|$)' "$@")
  for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      echo "$package"
    fi
  done
}

zomo_apt_install() {
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "These Debian packages are missing; install them as root: apt-get install $*" >&2
      return 1
    fi
    as_root=(sudo)
  fi
  # Another apt-get may hold the lock for a while; wait for it.
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=300 update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y "$@"
}

zomo_install_packages() {
  local missing=()
  mapfile -t missing < <(zomo_missing_packages "$@")
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing Debian packages: ${missing[*]}" >&2
    zomo_apt_install "${missing[@]}"
  fi
}

zomo_jobs() {
  echo "${ZOMO_JOBS:-$(nproc)}"
}
