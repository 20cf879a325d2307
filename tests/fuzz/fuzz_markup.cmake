# Fuzzing of the module markup converter; include()d by tests/fuzz/CMakeLists.txt. The
# converter's sources are compiled again with address and undefined-behaviour checks; the
# libraries below them are linked as they are.
set(_markup ${PROJECT_SOURCE_DIR}/src/render)
add_executable(zv_fuzz_markup ${CMAKE_CURRENT_LIST_DIR}/fuzz_markup.cpp
  ${_markup}/TParsingHelper.cpp ${_markup}/TParsingHelperNotes.cpp ${_markup}/TFootnoteDictionary.cpp
  ${_markup}/zvFilters.cpp ${_markup}/zvFiltersLinks.cpp ${_markup}/zvFiltersTags.cpp
  ${_markup}/zvLinks.cpp ${_markup}/zvRtfDoc.cpp)
set_target_properties(zv_fuzz_markup PROPERTIES AUTOMOC OFF)
target_include_directories(zv_fuzz_markup PRIVATE ${_markup})
target_link_libraries(zv_fuzz_markup PRIVATE zv_modules)
set(_markup_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
target_compile_options(zv_fuzz_markup PRIVATE ${_markup_san} -g)
target_link_options(zv_fuzz_markup PRIVATE ${_markup_san})
