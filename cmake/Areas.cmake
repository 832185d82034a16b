# qv_add_area(name): OBJECT library qv_<name> from every .cpp under <name>/.
# An optional <name>/area.cmake is included afterwards for generated sources
# or extra settings of that area.
set(QV_AREA_TARGETS "")
set(QV_AREA_OBJECTS_GENEX "")

#
# The replay-only build (QV_FUZZ_REPLAY_ONLY) keeps of each area only the sources
# that QV_FUZZ_REPLAY_SOURCES names (files, or folders ending in "/"; see
# fuzz/replay_sources.cmake) and leaves out an area that keeps none.
function(qv_add_area name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  if(QV_FUZZ_REPLAY_ONLY)
    set(kept "")
    foreach(src ${srcs})
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
      foreach(entry ${QV_FUZZ_REPLAY_SOURCES})
        string(FIND "${rel}" "${entry}" at)
        if(rel STREQUAL entry OR (entry MATCHES "/$" AND at EQUAL 0))
          list(APPEND kept ${src})
          break()
        endif()
      endforeach()
    endforeach()
    if(NOT kept)
      return()
    endif()
    set(srcs ${kept})
  endif()
  if(NOT srcs)
    set(srcs ${CMAKE_BINARY_DIR}/qv_empty_${name}.cpp)
    file(WRITE ${srcs} "// area ${name} has no sources yet\n")
  endif()
  set(tgt qv_${name})
  add_library(${tgt} OBJECT ${srcs})
  target_link_libraries(${tgt} PUBLIC qv_deps)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${name}/area.cmake)
    include(${CMAKE_SOURCE_DIR}/${name}/area.cmake)
  endif()
  set(QV_AREA_TARGETS ${QV_AREA_TARGETS} ${tgt} PARENT_SCOPE)
  set(QV_AREA_OBJECTS_GENEX ${QV_AREA_OBJECTS_GENEX} $<TARGET_OBJECTS:${tgt}> PARENT_SCOPE)
endfunction()
