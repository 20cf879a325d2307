# What `cmake --install` puts in place: the program and its relauncher side by side in
# bin/, the program's shared files in share/zelvora/ (the program folder of an installed
# copy, the handbook with them), the Bible texts of samples/, and a menu entry with its
# icon.
include(GNUInstallDirs)
install(TARGETS zelvora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/templates/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zelvora/Templates)
# The handbook lives in the program folder, where F1 looks for it.
install(FILES ${PROJECT_SOURCE_DIR}/resources/zelvora.html DESTINATION ${CMAKE_INSTALL_DATADIR}/zelvora)
# Study modules (.zvm) are written to by the program, so they are not installed into a
# read-only folder; the Bible texts are only read.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/samples/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zelvora/Bibles
        FILES_MATCHING PATTERN "*.ont" PATTERN "*.ot" PATTERN "*.nt")
install(FILES ${PROJECT_SOURCE_DIR}/resources/zelvora.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/zelvora.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/zelvora.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
