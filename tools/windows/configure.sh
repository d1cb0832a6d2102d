# Sourced by the scripts that build for Windows, so that they share one build folder alike.
# configure_windows_build TREE BUILD PREFIXES: configures the cross build of the tree in BUILD
# with the toolchain's prefixes (as tools/windows/toolchain.sh prints them), every warning an
# error.
configure_windows_build() {
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$1/cmake/mingw-w64.cmake" \
        "-DTARNIVEL_MINGW_PREFIXES=$3" -DCMAKE_BUILD_TYPE=Release -DTARNIVEL_WERROR=ON \
        >/dev/null
}
