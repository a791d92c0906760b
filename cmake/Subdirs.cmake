# pixmora_gtest(NAME SOURCES src... LIBS lib... [ENV VAR=value...] [GUI]): a GoogleTest binary
# registered with CTest; GUI tests run on Qt's offscreen platform. Every test knows where the
# built programs and the shared corpus are through PIXMORA_BIN_DIR and PIXMORA_SHARED_DIR; ENV
# adds variables of its own.
function(pixmora_gtest name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  pixmora_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  set(env "PIXMORA_BIN_DIR=${CMAKE_BINARY_DIR}/bin" "PIXMORA_SHARED_DIR=${PIXMORA_SHARED_DIR}"
          "PIXMORA_SOURCE_DIR=${CMAKE_SOURCE_DIR}" ${ARG_ENV})
  if(ARG_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  # The test binary runs through "cmake -E env" both when its tests are listed and when they run,
  # so every test case (also those named after corpus files) sees the same environment.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${env}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  # The same folders, for a test binary run by hand outside CTest.
  target_compile_definitions(${name} PRIVATE PIXMORA_BUILD_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
                                             PIXMORA_BUILD_SHARED_DIR="${PIXMORA_SHARED_DIR}")
endfunction()
