find_program(CMAKE_C_COMPILER NAMES ${KA_MINGW_TRIPLE}-gcc-posix ${KA_MINGW_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${KA_MINGW_TRIPLE}-g++-posix ${KA_MINGW_TRIPLE}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${KA_MINGW_TRIPLE}-windres REQUIRED)
set(CMAKE_FIND_ROOT_PATH /usr/${KA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages also outside the sysroot: a program finds an installed KarvoVCL through
# CMAKE_PREFIX_PATH wherever it was installed.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Line tables are enough for a backtrace with file and line; full debug information costs a
# quarter of the compile time and most of the build tree's size. Set as the cache value, as
# the compiler's own defaults are appended to any _INIT value and their -g would win.
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING "C++ flags of RelWithDebInfo builds")
