# `cmake --install`: the game, its content and its desktop entry, in the usual Linux layout.
# The installed game finds its content in ../share/penguin-shaft next to the executable.
include(GNUInstallDirs)

install(TARGETS penguin-shaft RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Data read at run time straight from content/ (manifests, skeletons, data assets); the sound
# recipes and art sources stay behind, their results come from the build's asset folder.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/penguin-shaft
  FILES_MATCHING PATTERN "*.json"
  PATTERN "sounds" EXCLUDE
  PATTERN "art" EXCLUDE
  PATTERN "demo" EXCLUDE
  PATTERN "fonts" EXCLUDE)
install(DIRECTORY ${PS_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/penguin-shaft)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/penguin-shaft.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/penguin-shaft.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/icons/${size}/penguin-shaft.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
