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

# orvex_layer(NAME [EXCLUDE subdir...] DEPS ...): the static library orvex_NAME of every source under NAME/;
# orvex_NAME_testing, the layer's test helpers (NAME/testing/) with those of the layers below, which only
# tests link; orvex_NAME_headers, which compiles each header of the layer on its own; and the test
# executable NAME_tests of the layer's *_test.cpp files, labelled NAME. Each
# layer has an include root of its own (orvex_include_root). The helpers' headers refuse to compile
# without ORVEX_TESTING, which only the testing libraries give.
function(orvex_layer NAME)
  cmake_parse_arguments(L "" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${NAME}/*.cpp")
  foreach(dir IN LISTS L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${NAME}/${dir}/")
  endforeach()
  set(test_sources ${sources})
  list(FILTER test_sources INCLUDE REGEX "_test\\.cpp$")
  set(testing_sources ${sources})
  list(FILTER testing_sources INCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${NAME}/testing/")
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${NAME}/testing/")

  add_library(orvex_${NAME} STATIC ${sources})
  orvex_include_root(orvex_${NAME} ${NAME})
  target_link_libraries(orvex_${NAME} PUBLIC ${L_DEPS})

  set(testing orvex_${NAME}_testing)
  if(testing_sources)
    add_library(${testing} STATIC ${testing_sources})
    target_link_libraries(${testing} PUBLIC orvex_${NAME})
    target_compile_definitions(${testing} PUBLIC ORVEX_TESTING)
  else()
    add_library(${testing} INTERFACE)
    target_link_libraries(${testing} INTERFACE orvex_${NAME})
    target_compile_definitions(${testing} INTERFACE ORVEX_TESTING)
  endif()
  foreach(dep IN LISTS L_DEPS)
    if(TARGET ${dep}_testing)
      target_link_libraries(${testing} INTERFACE ${dep}_testing)
    endif()
  endforeach()

  # Every header compiles on its own: one source per header, which includes it and nothing else.
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${NAME}/*.h")
  foreach(dir IN LISTS L_EXCLUDE)
    list(FILTER headers EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${NAME}/${dir}/")
  endforeach()
  set(header_sources "")
  foreach(header IN LISTS headers)
    file(RELATIVE_PATH path "${CMAKE_SOURCE_DIR}" "${header}")
    string(MAKE_C_IDENTIFIER "${path}" id)
    set(source "${CMAKE_BINARY_DIR}/header_check/${id}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "#include \"${path}\"\n")
    list(APPEND header_sources "${source}")
  endforeach()
  if(ORVEX_TESTS AND header_sources)
    add_library(orvex_${NAME}_headers OBJECT ${header_sources})
    target_link_libraries(orvex_${NAME}_headers PRIVATE ${testing} GTest::gtest GTest::gmock)
  endif()

  if(ORVEX_TESTS AND test_sources)
    add_executable(${NAME}_tests ${test_sources})
    target_link_libraries(${NAME}_tests PRIVATE ${testing} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${NAME}_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${NAME}")
  endif()
endfunction()
