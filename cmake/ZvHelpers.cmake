# Libraries pick up every source in their folder, so adding a unit needs no CMake edit.
# Only the library's own folder is on its include path (and, through linking, the folders
# of the libraries below it), so a header of a higher layer cannot be reached at all.
function(zv_add_library name dir)
  cmake_parse_arguments(ZV "" "" "ONLY;EXCEPT" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/src/${dir}/*.h
       ${PROJECT_SOURCE_DIR}/src/${dir}/*.qrc)
  # ONLY / EXCEPT: regular expressions on file names that split one folder into two
  # libraries (the platform stand-ins with and without widgets).
  if(ZV_ONLY)
    list(FILTER _src INCLUDE REGEX "/(${ZV_ONLY})\\.(cpp|h)$")
  endif()
  if(ZV_EXCEPT)
    list(FILTER _src EXCLUDE REGEX "/(${ZV_EXCEPT})\\.(cpp|h)$")
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src/${dir})
  target_link_libraries(${name} PUBLIC ${ZV_UNPARSED_ARGUMENTS})
  if(NOT TARGET zv_pch)
    # One precompiled header of Qt and the standard library, reused by every target.
    add_library(zv_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
    target_link_libraries(zv_pch PUBLIC Qt6::Core Qt6::Gui)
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
  # Listing the tests starts Qt and, in a sanitizer build on a loaded machine, can take
  # longer than the five seconds CMake allows by default.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZV_SAMPLES=${PROJECT_SOURCE_DIR}/samples;ZV_TESTDATA=${CMAKE_CURRENT_SOURCE_DIR}/data")
endfunction()
