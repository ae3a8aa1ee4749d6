# orvex_include_root(TARGET DIR): DIR/ of the sources as TARGET's public include root, and nothing else: a
# folder in the build tree that holds only a link named DIR to the sources. "DIR/..." is then found by the
# target and by what links it, and by nothing below it, so an include that points up a layer does not
# compile.
function(orvex_include_root TARGET DIR)
  set(root "${CMAKE_BINARY_DIR}/include/${DIR}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${DIR}" "${root}/${DIR}" SYMBOLIC)
  target_include_directories(${TARGET} PUBLIC "${root}")
endfunction()

# orvex_layer(NAME [EXCLUDE subdir...] DEPS ...): the static library orvex_NAME of every source under NAME/,
# its tests aside, and the test executable NAME_tests of its *_test.cpp files, labelled NAME.
# Each layer has an include root of its own (orvex_include_root).
function(orvex_layer NAME)
  cmake_parse_arguments(L "" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${NAME}/*.cpp")
  foreach(dir IN LISTS L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${NAME}/${dir}/")
  endforeach()
  set(test_sources ${sources})
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER test_sources INCLUDE REGEX "_test\\.cpp$")

  add_library(orvex_${NAME} STATIC ${sources})
  orvex_include_root(orvex_${NAME} ${NAME})
  target_link_libraries(orvex_${NAME} PUBLIC ${L_DEPS})

  if(ORVEX_TESTS AND test_sources)
    add_executable(${NAME}_tests ${test_sources})
    target_link_libraries(${NAME}_tests PRIVATE orvex_${NAME} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${NAME}_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${NAME}")
  endif()
endfunction()
