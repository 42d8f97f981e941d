# The environment every test runs in. Recorded times are local, so the tests run in a zone that
# is not UTC: a "UTC instead of local time" fault would be invisible there. The C locale keeps
# number and date formatting the same on every machine.
set(TACHORA_TEST_ENVIRONMENT
    QT_QPA_PLATFORM=offscreen
    TZ=Europe/Istanbul
    LC_ALL=C
    LANG=C
    TACHORA_SHARED_DATA=${PROJECT_SOURCE_DIR}/../shared/data)

# tachora_add_test(NAME SOURCES NAME.cpp helper.h LIBS lib1 lib2)
# A QtTest executable run headless by CTest, its file named after the test. Assertions stay on
# in tests whatever the build type. A test whose cases were all skipped (a shared recording or a
# peer that is absent) is reported as skipped, not as passed.
function(tachora_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test tachora_warnings ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_options(${name} PRIVATE -UNDEBUG)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${TACHORA_TEST_ENVIRONMENT}"
        SKIP_REGULAR_EXPRESSION "Totals: 0 passed, 0 failed, [1-9][0-9]* skipped"
        TIMEOUT 300)
endfunction()

# tachora_add_bench(NAME SOURCES a.cpp LIBS lib1): built with the project, run by hand.
function(tachora_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE tachora_warnings ${ARG_LIBS})
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt (one area each).
function(tachora_add_area_folders)
    file(GLOB areas LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(area IN LISTS areas)
        if(IS_DIRECTORY ${area} AND EXISTS ${area}/CMakeLists.txt)
            add_subdirectory(${area})
        endif()
    endforeach()
endfunction()
