# Where an installed copy keeps its files (relative to the prefix), and how its program finds the
# fixtures from its own folder. No path of the source or build tree goes into the program.
include(GNUInstallDirs)

set(DOVREL_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/dovrel)
set(DOVREL_FIXTURES_DIR ${CMAKE_INSTALL_DATADIR}/dovrel/fixtures)
file(RELATIVE_PATH DOVREL_FIXTURES_FROM_PROGRAM
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/dovrel ${CMAKE_INSTALL_FULL_DATADIR}/dovrel/fixtures)

# In the build tree a link beside the programs leads to the source tree's fixtures.
function(dovrel_link_fixtures_beside_programs)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/DovrelCore/Tests/DovrelCoreTests/Fixtures
       ${CMAKE_CURRENT_BINARY_DIR}/fixtures SYMBOLIC)
endfunction()
