# Fuzzing of the internal link parser; included by tests/fuzz/CMakeLists.txt. The link
# sources are compiled here again with address and undefined-behaviour checks; the
# libraries below them are linked as they are.
set(_links ${PROJECT_SOURCE_DIR}/src/render)
add_executable(zv_fuzz_links ${CMAKE_CURRENT_LIST_DIR}/fuzz_links.cpp
  ${_links}/TURLData.cpp ${_links}/zvLinks.cpp)
set_target_properties(zv_fuzz_links PROPERTIES AUTOMOC OFF)
target_include_directories(zv_fuzz_links PRIVATE ${_links})
target_link_libraries(zv_fuzz_links PRIVATE zv_modules)
set(_links_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
target_compile_options(zv_fuzz_links PRIVATE ${_links_san} -g)
target_link_options(zv_fuzz_links PRIVATE ${_links_san})
