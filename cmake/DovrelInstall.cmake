# The program lives in its own folder with the Info.conf it reads beside it; bin/ links to it, and
# the desktop entry, the metainfo and the icon go to their XDG places, the fixtures to the data
# folder (cmake/DovrelLayout.cmake names the folders).
install(TARGETS dovrel RUNTIME DESTINATION ${DOVREL_PROGRAM_DIR})
install(FILES config/Info.installed.conf DESTINATION ${DOVREL_PROGRAM_DIR} RENAME Info.conf)
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(CREATE_LINK \"\${CMAKE_INSTALL_PREFIX}/${DOVREL_PROGRAM_DIR}/dovrel\"
       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/dovrel\" SYMBOLIC)
")
install(FILES packaging/dovrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/com.ashvarne.dovrel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# What the program runs on without a configuration.
install(DIRECTORY DovrelCore/Tests/DovrelCoreTests/Fixtures/direct DESTINATION ${DOVREL_FIXTURES_DIR})
install(FILES packaging/dovrel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/dovrel-symbolic.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/symbolic/apps)

if(DOVREL_BUILD_TESTS)
  add_test(NAME InstallLayout
           COMMAND ${PROJECT_SOURCE_DIR}/packaging/check-install ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR}
                   $<TARGET_FILE:test-status-notifier-watcher>)
  set_tests_properties(InstallLayout PROPERTIES TIMEOUT 60)
endif()
