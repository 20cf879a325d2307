# Libraries pick up every source in their folder, so adding a unit needs no CMake edit.
function(zv_add_library name dir)
  file(GLOB _src CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/src/${dir}/*.h
       ${PROJECT_SOURCE_DIR}/src/${dir}/*.qrc)
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src/${dir} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
  if(NOT TARGET zv_pch)
    # One precompiled header of Qt and the standard library, reused by every target.
    add_library(zv_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
    target_link_libraries(zv_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
    target_precompile_headers(zv_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
  endif()
  target_precompile_headers(${name} REUSE_FROM zv_pch)
endfunction()

# One test program per subsystem folder under tests/, discovered by CTest at test time.
function(zv_add_tests name dir)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE zv_testmain ${ARGN})
  target_precompile_headers(${name} REUSE_FROM zv_pch)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZV_SAMPLES=${PROJECT_SOURCE_DIR}/samples;ZV_TESTDATA=${CMAKE_CURRENT_SOURCE_DIR}/data")
endfunction()
