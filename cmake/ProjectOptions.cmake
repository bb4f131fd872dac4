# Flags every target of ours gets: warnings (as errors by default) and, in the
# checked build, the sanitizers. Third-party headers are system includes, so
# their warnings never fail our build.
add_library(emberwild_options INTERFACE)
target_compile_options(emberwild_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(EMBERWILD_WERROR)
  target_compile_options(emberwild_options INTERFACE -Werror)
endif()
if(EMBERWILD_SANITIZE)
  target_compile_options(emberwild_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(emberwild_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(emberwild_options INTERFACE
  EMBERWILD_VERSION="${PROJECT_VERSION}"
  EMBERWILD_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# ew_library(name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library of ours whose headers are included from the project root
# ("engine/core/Object.h"), with the project's flags.
function(ew_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC emberwild_options ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# Adds every immediate subfolder that has a CMakeLists.txt, so modules (and
# their tests) are registered by their own folder and never by a shared list.
function(ew_add_subdirectories)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
