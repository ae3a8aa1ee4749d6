# orvex_sources(DIR LIB_VAR TEST_VAR): the .cpp files under DIR, split into library sources and
# *_test.cpp files. The desktop back end (backend/sdl/) is left to its own CMakeLists.
function(orvex_sources DIR LIB_VAR TEST_VAR)
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${DIR}/*.cpp")
  set(lib_sources "")
  set(test_sources "")
  foreach(src IN LISTS all_sources)
    if(src MATCHES "/backend/sdl/")
    elseif(src MATCHES "_test\\.cpp$")
      list(APPEND test_sources "${src}")
    else()
      list(APPEND lib_sources "${src}")
    endif()
  endforeach()
  set(${LIB_VAR} "${lib_sources}" PARENT_SCOPE)
  set(${TEST_VAR} "${test_sources}" PARENT_SCOPE)
endfunction()

# orvex_tests(NAME SOURCES... LINK target): one test executable NAME_tests, labelled NAME.
function(orvex_tests NAME)
  cmake_parse_arguments(T "" "LINK" "SOURCES" ${ARGN})
  if(ORVEX_TESTS AND T_SOURCES)
    add_executable(${NAME}_tests ${T_SOURCES})
    target_link_libraries(${NAME}_tests PRIVATE ${T_LINK} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${NAME}_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${NAME}")
  endif()
endfunction()

# orvex_library(NAME DIRS... DEPS ...): the static library orvex_NAME of every source under DIRS, and a
# test executable per folder. The game's folders form one library: their classes reach each other
# both ways (the core machine owns the services, which call back into the core; runs read the core's
# state and the core starts runs), so a layering of libraries would only be a cycle in disguise.
function(orvex_library NAME)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  set(all_lib "")
  foreach(dir IN LISTS M_DIRS)
    orvex_sources(${dir} lib tests)
    list(APPEND all_lib ${lib})
    set(tests_${dir} "${tests}")
  endforeach()
  add_library(orvex_${NAME} STATIC ${all_lib})
  target_include_directories(orvex_${NAME} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(orvex_${NAME} PUBLIC ${M_DEPS})
  target_compile_definitions(orvex_${NAME} PUBLIC ORVEX_SOURCE_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content")
  foreach(dir IN LISTS M_DIRS)
    orvex_tests(${dir} SOURCES ${tests_${dir}} LINK orvex_${NAME})
  endforeach()
endfunction()
