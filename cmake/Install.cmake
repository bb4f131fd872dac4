# What `cmake --install` puts under the prefix: the three programs in bin/,
# the game's content in share/emberwild, the hosting files beside it. Two
# components: "game" (the game and its content) and "server" (the server,
# the admin tool and the hosting files), so a server host installs
# `--component server` without building the game. The content is staged at
# the top of the build tree in the installed layout, so a program run from
# the build tree finds it the way an installed one does (beside its own
# location, never through the source folder).
include(GNUInstallDirs)

# ew_content(FOLDER FILE...): shipped data files of one content folder.
function(ew_content folder)
  set(staged)
  foreach(file ${ARGN})
    set(out ${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_DATADIR}/emberwild/${folder}/${file})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/${file} ${out}
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    list(APPEND staged ${out})
  endforeach()
  add_custom_target(content_${folder}_staged ALL DEPENDS ${staged})
  install(FILES ${ARGN} DESTINATION ${CMAKE_INSTALL_DATADIR}/emberwild/${folder} COMPONENT game)
endfunction()

# Called once every program target exists.
function(ew_install_programs)
  install(TARGETS emberwild RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
  install(TARGETS emberwild-server emberwild-admin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
  set(hosting ${CMAKE_INSTALL_DATADIR}/emberwild/hosting)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/server.conf.example ${PROJECT_SOURCE_DIR}/packaging/Containerfile
          DESTINATION ${hosting} COMPONENT server)
  # The unit names the installed program, so it is written at install time,
  # when the prefix (which --prefix may change) is known.
  install(CODE "
    set(CMAKE_INSTALL_FULL_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    set(CMAKE_INSTALL_FULL_DATADIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
    set(unit \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${hosting}/emberwild-server.service\")
    message(STATUS \"Installing: \${unit}\")
    configure_file(\"${PROJECT_SOURCE_DIR}/packaging/emberwild-server.service.in\" \"\${unit}\" @ONLY)
  " COMPONENT server)
endfunction()
