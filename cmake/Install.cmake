# What `cmake --install` puts under the prefix: the three programs in bin/,
# the game's content in share/emberwild, the hosting files beside it. The
# content is staged at the top of the build tree in the same layout, so a
# program run from the build tree finds it the way an installed one does
# (beside its own location, never through the source folder).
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
  install(FILES ${ARGN} DESTINATION ${CMAKE_INSTALL_DATADIR}/emberwild/${folder})
endfunction()

# Called once every program target exists.
function(ew_install_programs)
  install(TARGETS emberwild emberwild-server emberwild-admin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/server.conf.example
          DESTINATION ${CMAKE_INSTALL_DATADIR}/emberwild/hosting)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/emberwild-server.service
          DESTINATION ${CMAKE_INSTALL_DATADIR}/emberwild/hosting)
endfunction()
