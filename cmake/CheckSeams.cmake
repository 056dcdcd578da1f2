# Run as a test: the seam between engine and game holds in the sources, beyond what the link
# lines already refuse. Game code includes no outside engine library (OpenGL headers sit on the
# default include path, so only this check keeps them out), and the engine includes no game code.
#   cmake -DROOT=<repository> -P cmake/CheckSeams.cmake
set(game_folders player weapons zombies missions scene frontend ads save content)
set(outside_libraries "<SDL" "<GL/" "<GLES" "<epoxy/" "<imgui" "<backends/" "<bullet/" "<btBullet"
    "<Bullet" "<Detour" "<Recast" "<DetourCrowd")
set(failures "")

foreach(folder ${game_folders})
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      foreach(library ${outside_libraries})
        string(FIND "${line}" "${library}" at)
        if(NOT at EQUAL -1)
          string(APPEND failures "${source}: game code includes an engine library: ${line}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

file(GLOB_RECURSE engine_sources "${ROOT}/platform/*.h" "${ROOT}/platform/*.cpp")
foreach(source ${engine_sources})
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    foreach(folder ${game_folders})
      string(FIND "${line}" "\"${folder}/" at)
      if(NOT at EQUAL -1)
        string(APPEND failures "${source}: the engine includes game code: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
