# Every target of ours links zs_options, so warnings and sanitizers are set once.
add_library(zs_options INTERFACE)
target_include_directories(zs_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(zs_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
# Replays must match across compilers (g++ here, clang on Android): no fused multiply-adds.
target_compile_options(zs_options INTERFACE -ffp-contract=off)
if(ZS_WARNINGS_AS_ERRORS)
  target_compile_options(zs_options INTERFACE -Werror)
endif()
if(ZS_SANITIZE)
  # -O1 with line tables: what the sanitizers' reports need, built in half the time of -O2 -g.
  target_compile_options(zs_options INTERFACE -O1 -g1 -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(zs_options INTERFACE -fsanitize=address,undefined)
endif()
# The fuzzers need coverage in the libraries they drive, not only in their own source; any report
# of AddressSanitizer or UBSan must stop the run as a crash would.
if(ZS_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZS_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  target_compile_options(zs_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                              -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zs_options INTERFACE -fsanitize=address,undefined)
endif()

# zs_add_library(name SOURCES ... DEPS ... PRIVATE_DEPS ...) keeps each subsystem's CMakeLists to
# one call. The outside libraries an engine library wraps (SDL, Bullet, Detour) are PRIVATE_DEPS:
# their headers stay out of every library that links it, so game code cannot include them.
function(zs_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC zs_options ${ARG_DEPS})
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# A game subsystem folder: every source in it joins one static library. A folder without sources
# yet makes no library, and the folders that name it link without it.
function(zs_add_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(deps)
  foreach(dep ${ARG_DEPS})
    list(APPEND deps $<TARGET_NAME_IF_EXISTS:${dep}>)
  endforeach()
  zs_add_library(${name} SOURCES ${sources} DEPS ${deps})
endfunction()
