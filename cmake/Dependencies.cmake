# Libraries come from Debian packages; scripts/setup installs them.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 CONFIG REQUIRED)

# Bullet, float precision. Its shipped CMake config points at a wrong include path, so pkg-config.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Recast/Detour ship neither pkg-config nor a CMake config.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
add_library(zs_recast INTERFACE)
target_include_directories(zs_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(zs_recast INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

find_package(SDL2 CONFIG REQUIRED)

if(ZS_BUILD_WINDOW)
  # Debian's libimgui holds the OpenGL 3 backend; libstb holds stb's implementations.
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
endif()

if(ZS_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(ZS_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
